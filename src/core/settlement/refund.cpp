/*
 * Finds a settled bill in the bills file, decides whether it may be refunded, and prepares the
 * refund's journal entry. FindBillToRefund reads the file in chunks, cuts them into lines and has
 * ParseBillLine turn the promising ones into records; what it saw of the bill and its refund
 * becomes a status. RefundRefusal words that status for the user, and RefundEntry builds an entry
 * from the bill that was found. Nothing is written until the caller calls Write on that entry.
 */
#include "core/settlement/refund.h"

#include "core/report/billsreport.h"
#include "core/settlement/documentnumbers.h"
#include "platform/core/cp1250.h"
#include "platform/core/csvfield.h"
#include "platform/core/csvline.h"
#include "platform/core/fileio.h"
#include "platform/core/linecutter.h"
#include "platform/core/regionalsettings.h"

namespace {

constexpr int OldFields = 17;
constexpr int Fields = 21;
constexpr qsizetype ChunkBytes = 1 << 20;

QString Text(const TCsvSpan &field)
{
    const std::string bytes = CsvSpanText(field);
    return UnguardedText(FromCp1250(QByteArray(bytes.data(), qsizetype(bytes.size()))));
}

// Goes through whole cents, so the double is the one nearest to the written amount. `amount` stays
// untouched on false.
bool Amount(const TCsvSpan &field, double &amount)
{
    TCents cents = 0;
    if (!ParseCents(field.begin, field.end, cents))
        return false;
    amount = double(cents) / 100.0;
    return true;
}

// Reads rows of rate:base:tax joined by "|". For example 21:100:21 gives Rate 21, Base 100, Vat 21
// and Amount 121, added in cents before the division. Empty text is valid and adds no rows; on
// false, rows read before the bad one remain in `rows`.
bool Rows(const QString &text, std::vector<TVatRow> &rows)
{
    if (text.isEmpty())
        return true;
    for (const QString &row : text.split(u'|')) {
        const QStringList parts = row.split(u':');
        if (parts.size() != 3)
            return false;
        TVatRow vat;
        const QByteArray rate = parts[0].toLatin1(), base = parts[1].toLatin1(),
                         tax = parts[2].toLatin1();
        TCents r = 0, b = 0, v = 0;
        if (!ParseCents(rate.begin(), rate.end(), r) || !ParseCents(base.begin(), base.end(), b) ||
            !ParseCents(tax.begin(), tax.end(), v))
            return false;
        vat.Rate = r / 100.0;
        vat.Base = b / 100.0;
        vat.Vat = v / 100.0;
        vat.Amount = (b + v) / 100.0;
        rows.push_back(vat);
    }
    return true;
}

} // namespace

// On false, `bill` and `when` may be partly filled, so the caller must not use them.
bool ParseBillLine(QByteArrayView line, TBillRecord &bill, QDateTime &when)
{
    const char *begin = line.data();
    const char *end = CsvLineEnd(begin, begin + line.size());
    TCsvSpan f[Fields];
    int count = 0;
    // `count` is the number of fields in the line, not of spans stored, so a line with more than
    // 21 fields is refused too.
    if (!SplitCsvLine(begin, end, f, Fields, count) || (count != Fields && count != OldFields))
        return false;
    bill = TBillRecord();
    const QString account = Text(f[0]);
    if (!account.startsWith(u'#'))
        return false;
    bill.AccountNo = account.mid(1);
    when = QDateTime::fromString(Text(f[1]), Qt::ISODate);
    bill.Account = Text(f[2]);
    bill.User = Text(f[3]);
    bool ok = false;
    bill.InetSeconds = Text(f[4]).toUInt(&ok);
    if (!when.isValid() || !ok || !Amount(f[5], bill.InetTariff) ||
        !Amount(f[6], bill.InetDiscount) || !Amount(f[7], bill.GoodsSum) ||
        !Amount(f[8], bill.GoodsDiscount) || !Amount(f[9], bill.Rounding) ||
        !Amount(f[10], bill.Total) || !Amount(f[12], bill.Vat) || !Amount(f[13], bill.VatBase) ||
        !Amount(f[14], bill.Received) || !Amount(f[15], bill.Change))
        return false;
    bill.Currency = Text(f[16]);
    // Seconds as a fraction of a day: 5400 seconds become 0.0625.
    bill.InetTime = bill.InetSeconds / 86400.0;
    bill.GoodsAmount = bill.GoodsSum - bill.GoodsDiscount;
    // The 17-field layout has no rows of its own, so one is made from its single rate, with base
    // plus VAT as the gross amount.
    if (count == OldFields) {
        if (!Amount(f[11], bill.VatRate))
            return false;
        bill.VatRows = {{bill.VatRate, bill.VatBase + bill.Vat, bill.VatBase, bill.Vat}};
        return true;
    }
    // In the 21-field layout the single rate may be empty; the rates are then found in the rows of
    // field 19.
    if (!f[11].view().empty() && !Amount(f[11], bill.VatRate))
        return false;
    if (!ParsePaymentName(Text(f[17]), bill.Payment) || !Rows(Text(f[19]), bill.VatRows))
        return false;
    bill.Doklad = Text(f[18]);
    bill.RefundOf = Text(f[20]);
    // The line does not say which row the internet belongs to, so its rate is known only when
    // there is a single row.
    bill.InetVatRate = bill.VatRows.size() == 1 ? bill.VatRows.front().Rate : 0.0;
    return true;
}

// Reads to the end of the file even after a match, because the refund that names a bill stands on
// a later line. Should the number occur twice, the last line with it counts.
TRefundLookup FindBillToRefund(const QString &billsPath, const QString &document,
                               const QDate &today)
{
    TRefundLookup lookup;
    const QByteArray wanted = document.toLatin1();
    bool found = false, refunded = false, isRefund = false;
    TLineCutter lines(MaxBillLineBytes);
    const TLineCutter::Line line = [&](const char *begin, const char *end, qint64, bool overlong) {
        // Only a line that names the number is parsed.
        if (overlong || !QByteArrayView(begin, end - begin).contains(wanted))
            return true;
        TBillRecord bill;
        QDateTime when;
        // A damaged line is passed over, so it does not keep the rest of the file from being
        // searched.
        if (!ParseBillLine(QByteArrayView(begin, end - begin), bill, when))
            return true;
        if (bill.RefundOf == document)
            refunded = true;
        if (bill.Doklad == document) {
            // A record that itself names a refunded document is a refund, so its own number cannot
            // be refunded.
            isRefund = !bill.RefundOf.isEmpty();
            found = true;
            lookup.bill = bill;
            lookup.when = when;
        }
        return true;
    };
    const ReadResult read =
        ReadFileInChunks(billsPath, ChunkBytes, [&](const char *data, qsizetype size) {
            return lines.Add(data, size, line);
        });
    // Only a failed read ends here; with any other status the search result stands, which is
    // NotFound when no line came.
    if (read.status == ReadStatus::Failed) {
        lookup.status = TRefundLookup::Unreadable;
        lookup.error = read.error;
        return lookup;
    }
    // Hands over a last line that has no line end, which may be the very bill or refund looked
    // for.
    lines.Finish(line);
    // The order picks the reason shown: a bill both refunded and too old is reported as refunded.
    // With 30 days and today 31 March, a bill of 1 March is still Found and one of 28 February is
    // TooOld.
    if (!found)
        lookup.status = TRefundLookup::NotFound;
    else if (isRefund)
        lookup.status = TRefundLookup::IsRefund;
    else if (refunded)
        lookup.status = TRefundLookup::AlreadyRefunded;
    else if (lookup.when.date() < today.addDays(-RefundDays))
        lookup.status = TRefundLookup::TooOld;
    else
        lookup.status = TRefundLookup::Found;
    return lookup;
}

QString RefundRefusal(const TRefundLookup &lookup, const QString &document)
{
    switch (lookup.status) {
    case TRefundLookup::Found:
        return {};
    case TRefundLookup::NotFound:
        return QStringLiteral("Účet s dokladem č. %1 nebyl nalezen.").arg(document);
    case TRefundLookup::TooOld:
        return QStringLiteral("Účet s dokladem č. %1 je starší než %2 dní, nelze jej vrátit.")
            .arg(document)
            .arg(RefundDays);
    case TRefundLookup::AlreadyRefunded:
        return QStringLiteral("Účet s dokladem č. %1 již byl vrácen.").arg(document);
    case TRefundLookup::IsRefund:
        return QStringLiteral("Doklad č. %1 je opravný doklad, nelze jej vrátit.").arg(document);
    case TRefundLookup::Unreadable:
        break;
    }
    return lookup.error;
}

// Does not look at the status, so call it only for Found. `settings` and `numbers` are held by the
// entry and must outlive it.
std::unique_ptr<TJournalEntry> RefundEntry(const TRefundLookup &lookup, const QString &user,
                                           const TSettings &settings, const QString &folder,
                                           TDocumentNumbers *numbers,
                                           std::function<QDateTime()> now)
{
    return std::make_unique<TJournalEntry>(MakeRefundRecord(lookup.bill, user), settings, folder,
                                           std::move(now), TJournalSet::LogsAndBills, numbers);
}
