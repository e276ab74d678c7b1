#pragma once

#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "platform/core/fileio.h"
#include "platform/core/oledatetime.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <functional>
#include <vector>

class TDocumentNumbers;

inline const QString JournalTextFile = QStringLiteral("log.txt");
inline const QString JournalCsvFile = QStringLiteral("log.csv");

// Which journals an entry goes to: bills.csv only with a confirmed bill behind it.
enum class TJournalSet
{
    Logs,
    LogsAndBills
};

// Appends one settlement to log.txt (four lines) and log.csv (one line; the header only when the
// file is created), in `folder` (empty: the working folder), Windows-1250 with CR LF. The logs
// print the account number, the user, the span, the tariff price and the goods amount of `bill`;
// the total price is internet price + goods price. Success only once both files are on the disk;
// the first failing open, write, sync or close stops the writing and comes back with the file and
// the system's reason. Whatever was written before the failure stays. `now` stands in for the
// local clock.
FileResult WriteJournals(const TBillRecord &bill, const TSettings &settings = Settings,
                         const QString &folder = QString(),
                         const std::function<QDateTime()> &now = {});

// One settlement on its way into the journals (log.txt, log.csv and bills.csv).
// The first Write fixes the entry's date and time and, given `numbers`, its document number
// (unless the bill has one), which is committed once bills.csv holds the line; after a failure,
// Write again puts the same entry only into the journals that do not hold it yet, so that each
// records the sale once. A journal that a failure hit is left as it was before the entry.
class TJournalEntry
{
public:
    TJournalEntry(TBillRecord bill, const TSettings &settings = Settings,
                  const QString &folder = QString(), std::function<QDateTime()> now = {},
                  TJournalSet journals = TJournalSet::LogsAndBills,
                  TDocumentNumbers *numbers = nullptr);
    TJournalEntry(const TJournalEntry &) = delete;
    TJournalEntry &operator=(const TJournalEntry &) = delete;

    FileResult Write();
    bool Written() const;
    bool AnyWritten() const;
    // The bill and the date and time the journals got (invalid before the first Write).
    const TBillRecord &Bill() const { return m_bill; }
    const QDateTime &Time() const { return m_when; }

private:
    struct Journal
    {
        QString file;
        QByteArray header; // written when the entry creates the file
        std::function<QByteArray()> entry;
        bool written = false;
    };

    const QDateTime &when();
    QString stamp();
    QByteArray textEntry();
    QByteArray csvEntry();

    TBillRecord m_bill; // fixed but for the document number the first Write gives it
    const TSettings &m_settings;
    const QDir m_folder;
    const std::function<QDateTime()> m_now;
    QDateTime m_when;
    std::vector<Journal> m_journals;
    TDocumentNumbers *m_numbers;
};
