#pragma once

#include "platform/core/fileio.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes restore.dat on a thread of its own, so that the interface never waits for the disk: the
// newest state handed over wins, and one write is in flight at a time. A state equal to the one
// last written is not written again while the file is still the one written, and nothing is
// written while another process holds the file locked (flock). The thread sleeps until a state
// that needs writing is handed over: an unchanged state is seen to on the caller's thread.
class TRecoveryWriter
{
public:
    // Told on the writer thread after each write or removal that was carried out.
    using Outcome = std::function<void(const FileResult &)>;

    TRecoveryWriter(const QString &path, Outcome outcome);
    // Carries out what is still pending, then ends the thread.
    ~TRecoveryWriter();
    TRecoveryWriter(const TRecoveryWriter &) = delete;
    TRecoveryWriter &operator=(const TRecoveryWriter &) = delete;

    // Returns at once; a state not yet written is replaced. Ignored once the file was removed.
    void Write(QByteArray state);
    // The file goes for good: nothing writes it again.
    void Remove();
    // Waits until everything handed over so far is done. The outcome is the newest state's: a
    // failure when it was held back because another process holds the file.
    FileResult Wait();

    // Another process holds an advisory lock (flock) on the file.
    static bool FileBusy(const QString &path);

private:
    struct Job
    {
        bool remove = false;
        QByteArray state;
    };
    // The file as it stands: which file (a replacement is a new one), its size and its time.
    struct FileStamp
    {
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileStamp &) const = default;
    };

    void run();
    struct Outcomes
    {
        FileResult result;
        bool carriedOut = false; // false: nothing written (unchanged, or the file busy)
    };
    Outcomes perform(const Job &job);
    FileStamp stamp() const;

    const QString m_path;
    const Outcome m_outcome;

    std::mutex m_lock;
    std::condition_variable m_wake; // a job, the end
    std::condition_variable m_done; // a job finished
    std::optional<Job> m_pending;
    uint64_t m_handedOver = 0;
    uint64_t m_finished = 0;
    FileResult m_last;
    bool m_removed = false;
    bool m_stop = false;
    // The state last written whole and the file it made; null when unknown.
    QByteArray m_written;
    FileStamp m_writtenStamp;

    std::thread m_thread; // last: it starts after everything it uses
};
