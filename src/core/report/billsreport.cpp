/*
 * Adds up bills into a report per currency, with sums per day and per user. Bytes arrive in
 * pieces, a line cutter joins them into lines, and each line is parsed whole into a TBillValues
 * before anything is added. A line that does not parse is skipped and counted, while too many
 * currencies, VAT rates or users refuse the report as a whole. All of this shares one State, so
 * pieces must come in file order and Finish last, since it moves the report out.
 */
#include "core/report/billsreport.h"

#include "core/settlement/billrecord.h"
#include "core/users/usernameorder.h"
#include "platform/core/cp1250.h"
#include "platform/core/csvline.h"
#include "platform/core/linecutter.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

// Column positions in file order. Both layouts share the first 17 columns (0 to 16); the newer one
// adds four, 21 in all, so the number of fields alone tells ParseBill which layout a line has.
// Inserting a column in the middle would shift the reading of existing files.
enum TBillField
{
    bfAccountNo,
    bfTime,
    bfPlace,
    bfUser,
    bfInetSeconds,
    bfInetTariff,
    bfInetDiscount,
    bfGoods,
    bfGoodsDiscount,
    bfRounding,
    bfTotal,
    bfVatRate,
    bfVat,
    bfVatBase,
    bfReceived,
    bfChange,
    bfCurrency,
    OldBillFieldCount,
    bfPayment = OldBillFieldCount,
    bfDocument,
    bfVatRows,
    bfRefundOf,
    BillFieldCount
};

// The header of the bills.csv that had neither payments nor document numbers.
const char OldBillsHeader[] = "účet;datum_čas;místo;uživatel;internet_s;internet_cena;"
                              "internet_sleva;zboží_součet;zboží_sleva;zaokrouhlení;celkem;"
                              "sazba_DPH;DPH;základ_DPH;přijato;vráceno;měna";

// One row of a bill's VAT breakdown. The rate goes through the same ParseCents as the amounts, so
// it is an exact integer and can serve as a map key.
struct TRateValues
{
    TCents Rate = 0;
    TCents Base = 0;
    TCents Vat = 0;
};

// One parsed line. The sums take VAT from Rates in both layouts; VatRate, Vat and VatBase are
// filled for a 17-column line only and stay 0 otherwise.
struct TBillValues
{
    int Day = 0; // yyyyMMdd
    TCents InetTariff = 0;
    TCents InetDiscount = 0;
    TCents Goods = 0;
    TCents GoodsDiscount = 0;
    TCents Rounding = 0;
    TCents Total = 0;
    TCents VatRate = 0;
    TCents Vat = 0;
    TCents VatBase = 0;
    bool Card = false;
    TDocumentNo Document;
    std::string RefundOf; // empty for a sale
    std::vector<TRateValues> Rates;
};

// Keyed by the file's own bytes: a name is decoded once per report, not once per line.
struct TCurrencyAccumulator
{
    TReportTotals Total;
    std::map<int, TReportTotals> Days;
    std::map<std::string, TReportTotals, std::less<>> Users;
    QList<TReportRefund> Refunds;
    // Bills come in runs of one day and often of one user.
    int LastDay = 0;
    // Points into Days, as LastUserTotals does into Users. The nodes of a std::map do not move
    // when others are inserted, so both pointers stay valid while the maps grow; a container that
    // relocates its elements would break them.
    TReportTotals *LastDayTotals = nullptr;
    std::string LastUser;
    TReportTotals *LastUserTotals = nullptr;
};

// yyyy-MM-ddTHH:mm:ss, a real date and time of day; the day as yyyyMMdd.
bool ParseDay(const TCsvSpan &field, int &day)
{
    // The exact length comes first, because the fixed offsets below read up to p[18].
    if (field.end - field.begin != 19)
        return false;
    const char *p = field.begin;
    int y, mo, d, h, mi, s;
    if (!CsvDigits(p, 4, y) || p[4] != '-' || !CsvDigits(p + 5, 2, mo) || p[7] != '-' ||
        !CsvDigits(p + 8, 2, d) || p[10] != 'T' || !CsvDigits(p + 11, 2, h) || p[13] != ':' ||
        !CsvDigits(p + 14, 2, mi) || p[16] != ':' || !CsvDigits(p + 17, 2, s))
        return false;
    // The calendar check turns down days such as 30 February, which the digit checks let through.
    if (h > 23 || mi > 59 || s > 59 || !QDate::isValid(y, mo, d))
        return false;
    // 2026-03-07 becomes 20260307, so comparing the numbers compares the dates.
    day = y * 10000 + mo * 100 + d;
    return true;
}

// Checks the form only, one to ten digits; the value is not used in the report.
bool ParseSeconds(const TCsvSpan &field)
{
    const qsizetype length = field.end - field.begin;
    if (length < 1 || length > 10)
        return false;
    return std::all_of(field.begin, field.end, [](char c) { return c >= '0' && c <= '9'; });
}

// Compares a field with already decoded text. The raw bytes do in the common case; a field with
// doubled quotes or a leading apostrophe goes through CsvSpanText first, as its raw bytes may
// differ from its text.
bool SameText(const TCsvSpan &field, const std::string &text)
{
    return field.doubledQuotes || field.view().starts_with('\'') ? CsvSpanText(field) == text
                                                                 : field.view() == text;
}

bool ParseCentsField(const TCsvSpan &field, TCents &cents)
{
    return ParseCents(field.begin, field.end, cents);
}

// "21,00:57,85:12,15|12,00:40,18:4,82"; empty for a seller who pays no VAT.
bool ParseRates(const TCsvSpan &field, std::vector<TRateValues> &rates)
{
    const std::string_view text = field.view();
    if (text.empty())
        return true;
    size_t start = 0;
    // In the example above the first bar is at 17, giving the row 0 to 17 with colons at 5 and 11.
    // The second row starts at 18 and runs to the end, 34; start then becomes 35 and the loop
    // ends. The comparison is <= so that a trailing bar yields an empty last row, which is
    // rejected.
    while (start <= text.size()) {
        const size_t bar = std::min(text.find('|', start), text.size());
        const std::string_view row = text.substr(start, bar - start);
        const size_t first = row.find(':');
        const size_t second = first == row.npos ? row.npos : row.find(':', first + 1);
        // A missing first colon leaves second at npos too, so one test covers both. The row limit
        // is tested before adding, so exactly MaxBillVatRows rows are accepted.
        if (second == row.npos || rates.size() >= size_t(MaxBillVatRows))
            return false;
        TRateValues values;
        const char *p = row.data();
        if (!ParseCents(p, p + first, values.Rate) ||
            !ParseCents(p + first + 1, p + second, values.Base) ||
            !ParseCents(p + second + 1, p + row.size(), values.Vat))
            return false;
        rates.push_back(values);
        start = bar + 1;
    }
    return true;
}

// Reads the four columns of the newer layout. The VAT rows may be empty, and so may the document
// number; the payment must be one of the two known words.
bool ParseNewColumns(const TCsvSpan *fields, TBillValues &bill)
{
    const std::string_view payment = fields[bfPayment].view();
    if (payment == "kartou")
        bill.Card = true;
    else if (payment != "hotov\xEC") // "hotově" in Windows-1250
        return false;
    // Only a bill settled before the desk numbered its documents has none.
    if (!fields[bfDocument].view().empty() &&
        !TDocumentNo::Parse(QString::fromLatin1(fields[bfDocument].view()), bill.Document))
        return false;
    if (!ParseRates(fields[bfVatRows], bill.Rates))
        return false;
    bill.RefundOf = fields[bfRefundOf].view();
    // Parsed just to check the number; the report shows the bytes kept in RefundOf.
    TDocumentNo original;
    return bill.RefundOf.empty() ||
           TDocumentNo::Parse(QString::fromLatin1(bill.RefundOf), original);
}

// Expects count to be one of the two layouts, which addLine has checked. On failure the bill may
// be partly filled, so the caller must drop it.
bool ParseBill(const TCsvSpan *fields, int count, TBillValues &bill)
{
    TCents unused; // received and change: checked, the drawer holds their difference, the total
    if (count == BillFieldCount) {
        if (!ParseNewColumns(fields, bill))
            return false;
    } else {
        // One rate, in cash.
        if (!ParseCentsField(fields[bfVatRate], bill.VatRate) ||
            !ParseCentsField(fields[bfVat], bill.Vat) ||
            !ParseCentsField(fields[bfVatBase], bill.VatBase))
            return false;
        bill.Rates.push_back({bill.VatRate, bill.VatBase, bill.Vat});
    }
    return ParseDay(fields[bfTime], bill.Day) && ParseSeconds(fields[bfInetSeconds]) &&
           ParseCents(fields[bfInetTariff].begin, fields[bfInetTariff].end, bill.InetTariff) &&
           ParseCents(fields[bfInetDiscount].begin, fields[bfInetDiscount].end,
                      bill.InetDiscount) &&
           ParseCents(fields[bfGoods].begin, fields[bfGoods].end, bill.Goods) &&
           ParseCents(fields[bfGoodsDiscount].begin, fields[bfGoodsDiscount].end,
                      bill.GoodsDiscount) &&
           ParseCents(fields[bfRounding].begin, fields[bfRounding].end, bill.Rounding) &&
           ParseCents(fields[bfTotal].begin, fields[bfTotal].end, bill.Total) &&
           ParseCents(fields[bfReceived].begin, fields[bfReceived].end, unused) &&
           ParseCents(fields[bfChange].begin, fields[bfChange].end, unused);
}

// Runs three times for each accepted bill: for the currency, its day and its user. A new sum added
// here therefore appears at all three levels.
void AddTo(TReportTotals &totals, const TBillValues &bill)
{
    ++totals.Bills;
    totals.InetTariff += bill.InetTariff;
    totals.InetDiscount += bill.InetDiscount;
    totals.Goods += bill.Goods;
    totals.GoodsDiscount += bill.GoodsDiscount;
    totals.Rounding += bill.Rounding;
    totals.Total += bill.Total;
    for (const TRateValues &rate : bill.Rates) {
        TVatTotals &vat = totals.VatByRate[rate.Rate];
        vat.Base += rate.Base;
        vat.Vat += rate.Vat;
    }
    const bool refund = !bill.RefundOf.empty();
    // Picks one of four sums, so a bill lands in exactly one of them. A refund's total is added
    // with the sign the file gives it, here as in Total.
    TCents &method = bill.Card ? (refund ? totals.CardRefunds : totals.CardTakings)
                               : (refund ? totals.CashRefunds : totals.CashTakings);
    method += bill.Total;
    if (refund)
        ++totals.Refunds;
    // Number 0 means the bill has no document number; it must not become the lowest one. The first
    // and last follow the order of the documents, not of the lines.
    if (bill.Document.Number != 0) {
        if (totals.FirstDocument.Number == 0 || bill.Document < totals.FirstDocument)
            totals.FirstDocument = bill.Document;
        if (totals.LastDocument < bill.Document)
            totals.LastDocument = bill.Document;
    }
}

QString Decode(const std::string &bytes)
{
    return FromCp1250(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

TCurrencyReport MakeCurrencyReport(const std::string &currency,
                                   const TCurrencyAccumulator &accumulator)
{
    TCurrencyReport report;
    report.Currency = Decode(currency);
    report.Total = accumulator.Total;
    // Takes the key apart again: 20260307 / 10000 is 2026, 20260307 / 100 % 100 is 3 and 20260307
    // % 100 is 7. The map yields the days in ascending order.
    for (const auto &[day, totals] : accumulator.Days)
        report.Days.append({QDate(day / 10000, day / 100 % 100, day % 100), totals});
    for (const auto &[user, totals] : accumulator.Users)
        report.Users.append({Decode(user), totals});
    report.Refunds = accumulator.Refunds;
    const UserNameOrder order;
    // The map is ordered by the raw bytes of the names, so the users are sorted anew for people.
    // Names the order holds equal keep their byte order.
    std::stable_sort(report.Users.begin(), report.Users.end(),
                     [&order](const auto &a, const auto &b) { return order(a.first, b.first); });
    return report;
}

// The same form as ParseDay gives. An invalid date has year, month and day 0 and so the key 0,
// below the day of every parsed bill: as the start it leaves the range open, as the end it shuts
// out all bills.
int DayKey(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

} // namespace

// What lives from one piece of data to the next. lastCurrency and lastCurrencyName belong together
// and spare a map lookup while bills stay in one currency.
struct TBillsReportBuilder::State
{
    TBillsReport report;
    int fromDay = 0;
    int toDay = 0;
    std::map<std::string, TCurrencyAccumulator, std::less<>> currencies;
    TCurrencyAccumulator *lastCurrency = nullptr;
    std::string lastCurrencyName;
    // Counts the user entries of all currencies together: one name in two currencies counts twice.
    int64_t users = 0;
    // Rates seen in any currency, kept to enforce the limit over the whole report.
    std::set<TCents> vatRates;

    int64_t line = 0; // of the last line read whole
    TLineCutter lines{MaxBillLineBytes};

    // A non-empty reason is the mark of refusal that Add and Finish test, so it must not be empty.
    // Returns false so that callers can pass it straight on.
    bool refuse(const QString &reason)
    {
        report.Refused = reason;
        return false;
    }
    void skip(int64_t lineNo)
    {
        // The list of line numbers stops at its limit, while the count goes on.
        if (report.FirstSkippedLines.size() < ReportedSkippedLines)
            report.FirstSkippedLines.append(lineNo);
        ++report.Skipped;
    }
    bool addLine(const char *begin, const char *end);
    bool addBill(const TCsvSpan *fields, const TBillValues &bill);
    bool addUser(TCurrencyAccumulator &currency, const TCsvSpan &user);
};

// Returns false only when the report is refused; a header, a blank, damaged or out-of-range line
// returns true, so that reading goes on.
bool TBillsReportBuilder::State::addLine(const char *p, const char *end)
{
    ++line;
    end = CsvLineEnd(p, end);
    // A header is recognised on the first line alone. If that line is neither header it is treated
    // as a bill, so a file without a header loses nothing.
    if (line == 1) {
        // The header as written, or as an editor may have saved it with LF alone.
        const QByteArray header = BillsHeader().chopped(2);
        const std::string_view first(p, size_t(end - p));
        if (first == std::string_view(header.constData()) ||
            ToCp1250(QString::fromUtf8(OldBillsHeader)) == QByteArrayView(first))
            return true;
    }
    if (p == end)
        return true; // a blank line

    TCsvSpan fields[BillFieldCount];
    int count = 0;
    const bool wellFormed = SplitCsvLine(p, end, fields, BillFieldCount, count);
    TBillValues bill;
    if (!wellFormed || (count != BillFieldCount && count != OldBillFieldCount) ||
        !ParseBill(fields, count, bill)) {
        // Counted before the range is looked at: the day of a damaged line cannot be relied on, so
        // the count covers the whole file and not just the chosen days.
        skip(line);
        return true;
    }
    // Both ends of the range are included. Bills outside it return here and so do not use up the
    // limits on currencies, rates and users.
    if (bill.Day < fromDay || bill.Day > toDay)
        return true;
    return addBill(fields, bill);
}

// Checks all three limits before the first AddTo, so a bill that refuses the report is in none of
// the sums.
bool TBillsReportBuilder::State::addBill(const TCsvSpan *fields, const TBillValues &bill)
{
    const TCsvSpan &currencyField = fields[bfCurrency];
    if (!lastCurrency || !SameText(currencyField, lastCurrencyName)) {
        lastCurrencyName = CsvSpanText(currencyField);
        auto found = currencies.find(lastCurrencyName);
        if (found == currencies.end()) {
            // Tested only for a currency not met before: with the limit reached, bills in known
            // currencies still go in and the next new one refuses the report.
            if (currencies.size() >= size_t(MaxReportCurrencies))
                return refuse(
                    QStringLiteral("účty jsou ve více než %1 měnách").arg(MaxReportCurrencies));
            found = currencies.emplace(lastCurrencyName, TCurrencyAccumulator()).first;
        }
        lastCurrency = &found->second;
    }
    for (const TRateValues &rate : bill.Rates) {
        if (vatRates.contains(rate.Rate))
            continue;
        if (vatRates.size() >= size_t(MaxReportVatRates))
            return refuse(QStringLiteral("účty mají víc než %1 sazeb DPH").arg(MaxReportVatRates));
        vatRates.insert(rate.Rate);
    }
    TCurrencyAccumulator &currency = *lastCurrency;
    if (!addUser(currency, fields[bfUser]))
        return false;
    AddTo(currency.Total, bill);
    // The pointer is null until the currency's first bill. Days[] creates an empty sum for a new
    // day and finds the old one when the file returns to an earlier day.
    if (!currency.LastDayTotals || currency.LastDay != bill.Day) {
        currency.LastDay = bill.Day;
        currency.LastDayTotals = &currency.Days[bill.Day];
    }
    AddTo(*currency.LastDayTotals, bill);
    AddTo(*currency.LastUserTotals, bill);
    // Refunds past the limit are left off the list but are already in the sums, so the list may be
    // shorter than the Refunds count.
    if (!bill.RefundOf.empty() && currency.Refunds.size() < MaxReportRefunds)
        currency.Refunds.append({bill.Document.Text(), QString::fromLatin1(bill.RefundOf),
                                 Decode(CsvSpanText(fields[bfUser])), bill.Card, bill.Total});
    return true;
}

// Leaves LastUserTotals at the sums of this bill's user, which addBill relies on right after a
// true result.
bool TBillsReportBuilder::State::addUser(TCurrencyAccumulator &currency, const TCsvSpan &user)
{
    if (currency.LastUserTotals && SameText(user, currency.LastUser))
        return true;
    currency.LastUser = CsvSpanText(user);
    auto found = currency.Users.find(currency.LastUser);
    if (found == currency.Users.end()) {
        if (++users > MaxReportUsers) {
            // LastUser already holds the new name, so the old pointer must go; otherwise the pair
            // would book that name's bills to the previous user.
            currency.LastUserTotals = nullptr;
            return refuse(QStringLiteral("účty uvádějí víc než %1 uživatelů").arg(MaxReportUsers));
        }
        found = currency.Users.emplace(currency.LastUser, TReportTotals()).first;
    }
    currency.LastUserTotals = &found->second;
    return true;
}

TBillsReportBuilder::TBillsReportBuilder(const QDate &from, const QDate &to)
    : m_state(std::make_unique<State>())
{
    m_state->report.From = from;
    m_state->report.To = to;
    m_state->fromDay = DayKey(from);
    m_state->toDay = DayKey(to);
}

// Defined here because unique_ptr needs the complete State to delete it.
TBillsReportBuilder::~TBillsReportBuilder() = default;

// A piece may end in the middle of a line; the cutter holds the rest until the next call. Once the
// report is refused, further data is ignored and the result is false.
bool TBillsReportBuilder::Add(const char *data, qsizetype size)
{
    State &state = *m_state;
    if (!state.report.Refused.isEmpty())
        return false;
    return state.lines.Add(data, size,
                           [&state](const char *begin, const char *end, qint64, bool overlong) {
                               if (!overlong)
                                   return state.addLine(begin, end);
                               // addLine counts the lines it gets, so an overlong one must be
                               // counted here, or the numbers of later skipped lines would be off.
                               state.skip(++state.line);
                               return true;
                           });
}

TBillsReport TBillsReportBuilder::Finish()
{
    State &state = *m_state;
    if (state.report.Refused.isEmpty()) {
        // Handles a last line that had no line end, by the same rules as in Add. It can still
        // refuse the report, hence the second test below.
        state.lines.Finish([&state](const char *begin, const char *end, qint64, bool overlong) {
            if (!overlong)
                return state.addLine(begin, end);
            state.skip(++state.line);
            return true;
        });
    }
    // Moves the report out of the state, so the builder is used up after this call.
    TBillsReport report = std::move(state.report);
    // A refused report goes out without currencies, so that partial sums are not taken for the
    // whole.
    if (!report.Refused.isEmpty())
        return report;
    for (const auto &[name, accumulator] : state.currencies)
        report.Currencies.append(MakeCurrencyReport(name, accumulator));
    // The currency with the most bills comes first; equal counts keep the map's order by the bytes
    // of the name.
    std::stable_sort(report.Currencies.begin(), report.Currencies.end(),
                     [](const TCurrencyReport &a, const TCurrencyReport &b) {
                         return a.Total.Bills > b.Total.Bills;
                     });
    return report;
}

TBillsReport ReportBills(const QByteArray &bills, const QDate &from, const QDate &to)
{
    TBillsReportBuilder builder(from, to);
    // The result can be ignored: a refusal stays in the state and Finish returns it in the report.
    builder.Add(bills.constData(), bills.size());
    return builder.Finish();
}
