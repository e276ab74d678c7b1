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
    // The file as it stands: which file (a replacement is a new one), its size and its time.
    struct FileStamp
    {
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp stamp() const;

    TAccounts &m_accounts;
    const Report m_report;
    const QString m_path;
    QTimer FTimer;
    // A file that could not be read is never replaced in this run: it may hold open accounts.
    bool m_keepUnreadableFile = false;
    // Only the first of a run of failed writes is reported.
    bool m_failing = false;
    // What the last write put in the file, and the file right after it. A tick writes an
    // unchanged state again only if the file is no longer the one written: an idle cash desk
    // neither wakes the disk nor waits for it every five seconds.
    QByteArray m_written;
    FileStamp m_writtenStamp;
};
