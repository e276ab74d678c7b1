#pragma once

#include "platform/core/fileio.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The EET journal in the data folder: one line per sale and per attempt and outcome, appended
// and synced, never rewritten. A sale's line holds its Data bytes, which every attempt sends
// unchanged; a restart, even after kill -9, reads what is left to send from here.
//
// Lines are tab-separated ASCII: "sale", "attempt", "pok", "error", "failed" or "again" (a
// refused sale the administrator sends once more), the sale's key (its document number), then
// the kind's fields; "on" and "off" (no key) say from when registration was on, so that a start
// knows which settled bills had to be registered.
inline const QString EetJournalFile = QStringLiteral("eet.txt");

enum class TEetStatus
{
    Waiting,   // no POK yet: sent again by itself
    Confirmed, // a POK came
    Refused,   // an error other than -1: kept, not sent again by itself
};

struct TEetSaleRecord
{
    QString key; // porad_cis
    QByteArray data;
    QString datTrzby; // as in Data
    QString celkTrzba;
    TEetStatus status = TEetStatus::Waiting;
    int attempts = 0;       // since the sale's line
    int failuresInARow = 0; // attempts without an answer or with error -1 since the last answer
    QDateTime lastAttempt;  // invalid before the first
    QString pok;
    int errorCode = 0;
    QString errorText; // the service's text of the last error, or why nothing came
    QStringList warnings;

    QDateTime saleTime() const { return QDateTime::fromString(datTrzby, Qt::ISODate); }
};

// What the journal's lines say, line by line.
class TEetJournalState
{
public:
    // A line of an unknown kind or with missing fields is passed over: a later version may add.
    void apply(const QByteArray &line);
    const std::vector<TEetSaleRecord> &sales() const { return m_sales; }
    const TEetSaleRecord *find(const QString &key) const;
    int waitingCount() const;
    QDateTime oldestWaiting() const; // invalid when nothing waits
    // Whether the last mark turned registration on. A journal from before the marks counts as on
    // since its first sale.
    bool on() const { return !m_on.empty() && !m_on.back().second.isValid(); }
    // Whether registration was on at `when`.
    bool wasOn(const QDateTime &when) const;

private:
    TEetSaleRecord *findMutable(const QString &key);
    std::vector<TEetSaleRecord> m_sales;
    QHash<QString, size_t> m_index;
    std::vector<std::pair<QDateTime, QDateTime>> m_on; // from, until (invalid: still on)
};

namespace EetJournal {

QByteArray SaleLine(const QString &key, const QString &datTrzby, const QString &celkTrzba,
                    const QByteArray &data);
QByteArray AttemptLine(const QString &key, const QString &uuid, const QString &datOdesl,
                       bool first);
QByteArray PokLine(const QString &key, const QString &uuid, const QDateTime &when,
                   const QString &pok, const QStringList &warnings);
QByteArray ErrorLine(const QString &key, const QString &uuid, const QDateTime &when, int code,
                     const QString &text);
QByteArray FailedLine(const QString &key, const QString &uuid, const QDateTime &when,
                      const QString &reason);
QByteArray AgainLine(const QString &key, const QDateTime &when);
// Registration turned on or off at `when`.
QByteArray OnLine(const QDateTime &when);
QByteArray OffLine(const QDateTime &when);

// Appends a line (with its line end) and brings it to the disk; a line that a kill left torn at
// the end is cut off first, so that the new line starts a line of its own. Safe from any thread.
FileResult Append(const QString &path, const QByteArray &line);

struct TReadResult
{
    TEetJournalState state;
    FileResult file; // a missing journal is an empty one
};
TReadResult Read(const QString &path);

} // namespace EetJournal
