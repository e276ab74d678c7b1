/*
 * Passes whole-file states from the calling threads to one writer thread through a single pending
 * slot guarded by m_lock. Write and Remove fill the slot and raise m_handedOver; run empties it,
 * works without the lock, then stores the outcome and moves m_finished up to the number it took,
 * which is what Wait watches for.
 */
#include "core/recovery/recoverywriter.h"

#include "platform/core/threadname.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TRecoveryWriter::TRecoveryWriter(const QString &path, Outcome outcome)
    : m_path(path), m_outcome(std::move(outcome)), m_thread([this] { run(); })
{}

TRecoveryWriter::~TRecoveryWriter()
{
    {
        std::unique_lock locker(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool TRecoveryWriter::FileBusy(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Only EWOULDBLOCK means that someone else holds the lock; another error, like a file that
    // cannot be opened, counts as not busy, so the write goes ahead.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also drops the lock taken here
    return busy;
}

void TRecoveryWriter::Write(QByteArray state)
{
    {
        std::unique_lock locker(m_lock);
        if (m_removed)
            return;
        m_pending = Job{false, std::move(state)};
        ++m_handedOver;
    }
    m_wake.notify_one();
}

void TRecoveryWriter::Remove()
{
    {
        std::unique_lock locker(m_lock);
        m_removed = true;
        m_pending = Job{true, {}};
        ++m_handedOver;
    }
    m_wake.notify_one();
}

FileResult TRecoveryWriter::Wait()
{
    std::unique_lock locker(m_lock);
    const uint64_t target = m_handedOver;
    m_done.wait(locker, [&] { return m_finished >= target; });
    return m_last;
}

void TRecoveryWriter::run()
{
    NameThisThread("restore.dat");
    std::unique_lock locker(m_lock);
    for (;;) {
        m_wake.wait(locker, [this] { return m_stop || m_pending; });
        // Tests the job and not m_stop, so that a job pending at the end is still carried out.
        if (!m_pending)
            return; // stopped with nothing left to write
        const Job job = std::move(*m_pending);
        m_pending.reset();
        // One job answers for all handed over before it: after three quick writes the number is 3,
        // and waits for 1, 2 or 3 all end with it.
        const uint64_t ticket = m_handedOver;
        // Write can go on during the disk work. The outcome callback must not call Wait: this job
        // is not finished yet, so it would never return.
        locker.unlock();
        const std::optional<FileResult> result = perform(job);
        if (result && m_outcome)
            m_outcome(*result);
        locker.lock();
        if (result)
            m_last = *result;
        // Advances even when perform wrote nothing, or Wait would hang; m_last then keeps the
        // earlier outcome.
        m_finished = ticket;
        m_done.notify_all();
    }
}

std::optional<FileResult> TRecoveryWriter::perform(const Job &job)
{
    const QByteArray name = QFile::encodeName(m_path);
    if (job.remove) {
        m_written = QByteArray();
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return FileResult::failure(DescribeFileError(m_path, errno));
        return SyncFolderOf(m_path);
    }
    // A null m_written means no known state on the disk, so the first state, and the one after a
    // failure, skips this shortcut.
    if (!m_written.isNull() && job.state == m_written && stamp() == m_writtenStamp)
        return std::nullopt;
    // Left for the next change or tick, as the file then is.
    if (FileBusy(m_path))
        return std::nullopt;
    const FileResult saved = WriteFileAtomically(m_path, job.state);
    m_written = saved.ok ? job.state : QByteArray();
    m_writtenStamp = saved.ok ? stamp() : FileStamp();
    return saved;
}

TRecoveryWriter::FileStamp TRecoveryWriter::stamp() const
{
    struct stat status;
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}
