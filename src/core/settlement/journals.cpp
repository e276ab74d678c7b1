/*
 * Writes one settlement as an entry in two logs and, for a confirmed bill, in the bills file. The
 * constructor lists the journals with a function that builds the bytes for each, and Write goes
 * through the list in order, marking each journal it has finished. The time and the document
 * number are settled once and kept in the object, so a repeated Write produces the same entry and
 * skips the journals already marked.
 */
#include "core/settlement/journals.h"

#include "core/settlement/documentnumbers.h"
#include "core/settlement/settlementtexts.h"
#include "platform/core/cp1250.h"
#include "platform/core/journalfile.h"
#include "platform/core/regionalsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

const QString Crlf = QStringLiteral("\r\n");

} // namespace

// `settings` is kept as a reference and `numbers` as a pointer, so both must outlive the entry.
// The builders capture `this`, which is why the entry must not be copied. Without bills.csv in the
// set, `numbers` is dropped and no document number is used up.
TJournalEntry::TJournalEntry(TBillRecord bill, const TSettings &settings, const QString &folder,
                             std::function<QDateTime()> now, TJournalSet journals,
                             TDocumentNumbers *numbers)
    : m_bill(std::move(bill)), m_settings(settings),
      m_folder(folder.isEmpty() ? QStringLiteral(".") : folder), m_now(std::move(now)),
      m_numbers(journals == TJournalSet::LogsAndBills ? numbers : nullptr)
{
    m_journals.push_back({JournalTextFile, {}, [this] { return textEntry(); }});
    m_journals.push_back({JournalCsvFile,
                          ToCp1250(QStringLiteral("účet;čas;uživatel;internet_čas;internet_cena;"
                                                  "zboží_cena;cena_celkem") +
                                   Crlf),
                          [this] { return csvEntry(); }});
    if (journals == TJournalSet::LogsAndBills)
        m_journals.push_back(
            {BillsFile, BillsHeader(), [this] { return BillLine(m_bill, when()); }});
}

// The first attempt fixes the time that every journal records.
const QDateTime &TJournalEntry::when()
{
    if (!m_when.isValid())
        m_when = m_now ? m_now() : QDateTime::currentDateTime();
    return m_when;
}

QString TJournalEntry::stamp()
{
    return FormatShortDate(when().date()) + u' ' + FormatLongTime(when().time());
}

// The total is the tariff price plus the goods amount, so an internet discount or cash rounding on
// the bill does not show in it.
QByteArray TJournalEntry::textEntry()
{
    const QStringList lines = {
        u'#' + m_bill.AccountNo + QStringLiteral(" [") + stamp() + QStringLiteral("] Vystavil: ") +
            m_bill.User,
        QStringLiteral("Internet ") + FormatSpan(m_bill.InetTime) + QStringLiteral(" => cena: ") +
            MoneyText(m_bill.InetTariff, m_settings),
        QStringLiteral("Cena zboží: ") + MoneyText(m_bill.GoodsAmount, m_settings) +
            QStringLiteral(", celková cena: ") +
            MoneyText(m_bill.InetTariff + m_bill.GoodsAmount, m_settings),
        QString(62, u'-'),
    };
    return ToCp1250(lines.join(Crlf) + Crlf);
}

QByteArray TJournalEntry::csvEntry()
{
    const QStringList line = {
        CsvField(u'#' + m_bill.AccountNo),
        CsvField(stamp()),
        CsvTextField(m_bill.User),
        CsvField(FormatSpan(m_bill.InetTime)),
        CsvField(MoneyText(m_bill.InetTariff, m_settings)),
        CsvField(MoneyText(m_bill.GoodsAmount, m_settings)),
        CsvField(MoneyText(m_bill.InetTariff + m_bill.GoodsAmount, m_settings))};
    return ToCp1250(line.join(u';') + Crlf);
}

FileResult TJournalEntry::Write()
{
    // Reserved before the loop, because the bills.csv line is built from m_bill. On a retry the
    // number is already there and is not asked for again.
    if (m_numbers && m_bill.Doklad.isEmpty())
        m_bill.Doklad = m_numbers->Reserve(when().date());
    for (Journal &journal : m_journals) {
        if (journal.written)
            continue;
        const FileResult result =
            AppendJournalEntry(m_folder.filePath(journal.file), journal.header, journal.entry);
        // Stops at the first failure: later journals stay unmarked and are tried, in the same
        // order, by the next Write.
        if (!result)
            return result;
        // Set only after a successful append; marking it earlier would make a retry skip a journal
        // without the sale.
        journal.written = true;
        // The counter file only backs bills.csv up: the sale stands without it.
        if (m_numbers && journal.file == BillsFile)
            m_numbers->Commit(m_bill.Doklad);
    }
    return FileResult::success();
}

bool TJournalEntry::Written() const
{
    return std::all_of(m_journals.begin(), m_journals.end(),
                       [](const Journal &journal) { return journal.written; });
}

// True after a failed Write means that part of the journals already hold the sale.
bool TJournalEntry::AnyWritten() const
{
    return std::any_of(m_journals.begin(), m_journals.end(),
                       [](const Journal &journal) { return journal.written; });
}

// The entry lives only for this call, so what it has written is forgotten: a second call appends
// to both logs again, with a new time.
FileResult WriteJournals(const TBillRecord &bill, const TSettings &settings, const QString &folder,
                         const std::function<QDateTime()> &now)
{
    return TJournalEntry(bill, settings, folder, now, TJournalSet::Logs).Write();
}
