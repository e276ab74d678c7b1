#pragma once

#include "core/recovery/restorefile.h"
#include "platform/core/fileio.h"

#include <QObject>
#include <QTimer>

#include <functional>

class TAccounts;

// Keeps the open accounts in restore.dat, rewritten every five seconds on the UI thread, and
// reopens them at start, so that a crash, a kill or a shutdown loses at most the last five
// seconds.
class TRecovery : public QObject
{
    Q_OBJECT

public:
    static constexpr int Interval = 5000;
    // Tells the user something (a damaged or unreadable file, a failed write).
    using Report = std::function<void(const QString &)>;

    // The timer starts at once.
    TRecovery(TAccounts &accounts, Report report, const QString &path = RestoreFile::DefaultFile,
              QObject *parent = nullptr);

    // Reopens the accounts the file holds; called once, before the first tick.
    void RestoreAccounts();
    // Deletes the file for good: nothing writes it again in this run.
    void RemoveFile();

    void TimerTick();
    // Another process holds an advisory lock (flock) on the file.
    bool FileBusy() const;
    FileResult SaveAccounts();

private:
    void restore(const RestoreFile::Contents &contents);

    TAccounts &m_accounts;
    const Report m_report;
    const QString m_path;
    QTimer FTimer;
    // A file that could not be read is never replaced in this run: it may hold open accounts.
    bool m_keepUnreadableFile = false;
    // Only the first of a run of failed writes is reported.
    bool m_failing = false;
};
