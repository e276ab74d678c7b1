#pragma once

#include "core/recovery/recoverywriter.h"
#include "core/recovery/restorefile.h"
#include "core/stations/goodsaccount.h"
#include "core/threading/uithreadcall.h"
#include "platform/core/fileio.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class TAccounts;

// Keeps the open accounts in restore.dat and reopens them at start, so that a crash, a kill or a
// shutdown loses nothing. Every change of an account is captured on the UI thread and written
// within moments on a writer thread; an account that ends (settled, cancelled, cleared) is on the
// disk before the change returns, so that a paid bill never comes back. A tick every five
// seconds writes again whatever a failure or another process's lock held back.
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
    // Writes what is still pending.
    ~TRecovery() override;

    // Reopens the accounts the file holds; called once, before the first tick. An account whose
    // bill bills.csv already holds as settled, or whose station the grid no longer has, is not
    // reopened: the file is kept as restore.dat.bad and the user told which.
    void RestoreAccounts();
    // Deletes the file for good (the open accounts are given up): nothing writes it again in this
    // run. A failure is told and tried again by RetryRemoval.
    FileResult RemoveFile();
    // Tries a failed removal once more; success when none failed.
    FileResult RetryRemoval();

    void TimerTick();
    // Another process holds an advisory lock (flock) on the file.
    bool FileBusy() const;
    // Writes the accounts as they stand and waits until they are on the disk.
    FileResult SaveAccounts();
    // Waits for the writes handed over so far; for tests and for the end of a run.
    FileResult WaitForWrites();

Q_SIGNALS:
    // Writes started failing (the reason) or work again (empty): a lasting mark for the user.
    void failingChanged(const QString &error);

private:
    void accountsChanged(TGoodsAccount::Change change);
    void write();
    void written(const FileResult &result);
    struct Restored
    {
        QStringList beyondGrid; // "PC 22"
        QStringList settled;    // "#2612140001 (PC 03)"
    };
    // `written`: when the file was last written.
    Restored restore(const RestoreFile::Contents &contents, const QDateTime &written);
    QString goodsFile() const;
    QString badFile() const;

    TAccounts &m_accounts;
    const Report m_report;
    const QString m_path;
    QTimer FTimer;
    // A file that could not be read is never replaced in this run: it may hold open accounts.
    bool m_keepUnreadableFile = false;
    // Nothing is written while the accounts are being restored, nor once they are given up.
    bool m_restoring = false;
    bool m_removed = false;
    bool m_removalFailed = false;
    // Only the first of a run of failed writes is reported.
    bool m_failing = false;
    // Before the writer, whose thread posts each outcome through it.
    TUiThreadCall m_ui;
    std::unique_ptr<TRecoveryWriter> m_writer;
};
