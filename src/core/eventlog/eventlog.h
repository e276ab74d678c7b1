#pragma once

#include "core/eventlog/event.h"
#include "platform/core/fileio.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

// events.csv, the owner's record of what was done at the counter: each event is appended and on
// the disk before Write returns, chained to the line before it (eventchain.h). The file is never
// rewritten; only a last line that a crash left torn is cut off before the next append. After each
// append the chain's head (eventhead.h) is replaced. A head that does not match the log at the
// first write of a run (missing, damaged, or the log cut or changed at its end) is written anew,
// and an event saying what was found goes into the log first. A failed write is told once per run
// and stops nothing.
class TEventLog
{
public:
    // Where events.csv is: the data folder. Until it is set nothing is written, so that tests
    // of the actions leave no log behind unless they ask for one.
    void SetFolder(const QString &folder);
    // Stands in for the local clock.
    void SetClock(std::function<QDateTime()> now);
    // Called on the first failed write of a run, with the file and the system's reason; later
    // failures are only returned. It runs on the writing thread.
    void SetFailureHandler(std::function<void(const QString &error)> handler);
    // Who is logged on, for an event that names no user; until it is set such events name none.
    void SetUserSource(std::function<QString()> currentUser);
    // Forgets the chain's place and the failure told, as at a new start.
    void Reset();

    QString Path() const;

    // When is set to now; an empty User is the logged-on user (SetUserSource).
    FileResult Write(TEvent event);
    FileResult Write(const QString &kind, const QString &place = QString(),
                     const QString &account = QString(), std::optional<double> amount = {},
                     const QString &details = QString());

private:
    int readTail(int fd);
    // Counts the lines and compares them with the head on the disk; a note when they disagree.
    int readLines(int fd);

    mutable std::mutex m_mutex;
    QString m_folder;
    std::function<QDateTime()> m_now;
    std::function<void(const QString &)> m_onFailure;
    std::function<QString()> m_currentUser;
    QByteArray m_lastCheck; // empty until the file's tail was read in this run
    int64_t m_lines = 0;    // data lines in the file, once the tail was read
    QString m_headNote;     // what the head on the disk said, when it did not match
    bool m_failureTold = false;
};

// The program's one event log.
extern TEventLog EventLog;
