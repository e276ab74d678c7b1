#pragma once

#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "platform/core/fileio.h"
#include "platform/core/oledatetime.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

inline const QString JournalTextFile = QStringLiteral("log.txt");
inline const QString JournalCsvFile = QStringLiteral("log.csv");

// Appends one settlement to log.txt (four lines) and log.csv (one line; the header only when the
// file is created), in `folder` (empty: the working folder), Windows-1250 with CR LF. The total
// price is internet price + goods price. Success only once both files are on the disk; the first
// failing open, write, sync or close stops the writing and comes back with the file and the
// system's reason. Whatever was written before the failure stays. `now` stands in for the local
// clock.
FileResult WriteJournals(const QString &accountNo, const QString &user, TDateTime inetTime,
                         double inetPrice, double goodsPrice, const TSettings &settings = Settings,
                         const QString &folder = QString(),
                         const std::function<QDateTime()> &now = {});

// One settlement on its way into the journals (log.txt, log.csv and, given a bill, bills.csv).
// The first Write fixes the entry's date and time; after a failure, Write again puts the same
// entry only into the journals that do not hold it yet, so that each records the sale once. A
// journal that a failure hit is left as it was before the entry.
class TJournalEntry
{
public:
    TJournalEntry(const QString &accountNo, const QString &user, TDateTime inetTime,
                  double inetPrice, double goodsPrice, const TSettings &settings = Settings,
                  const QString &folder = QString(), std::function<QDateTime()> now = {},
                  std::optional<TBillRecord> bill = std::nullopt);
    TJournalEntry(const TJournalEntry &) = delete;
    TJournalEntry &operator=(const TJournalEntry &) = delete;

    FileResult Write();
    bool Written() const;
    bool AnyWritten() const;
    const std::optional<TBillRecord> &Bill() const { return m_bill; }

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

    const QString m_accountNo;
    const QString m_user;
    const TDateTime m_inetTime;
    const double m_inetPrice;
    const double m_goodsPrice;
    const TSettings &m_settings;
    const QDir m_folder;
    const std::function<QDateTime()> m_now;
    const std::optional<TBillRecord> m_bill;
    QDateTime m_when;
    std::vector<Journal> m_journals;
};
