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
        // Nothing in flight and the file still the one that holds this state: the thread sleeps
        // on, and the newest state is on the disk.
        if (!m_pending && m_finished == m_handedOver && !m_written.isNull() && state == m_written &&
            stamp() == m_writtenStamp) {
            m_last = FileResult::success();
            return;
        }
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
        if (!m_pending)
            return; // stopped with nothing left to write
        const Job job = std::move(*m_pending);
        m_pending.reset();
        const uint64_t ticket = m_handedOver;
        locker.unlock();
        const Outcomes done = perform(job);
        if (done.carriedOut && m_outcome)
            m_outcome(done.result);
        locker.lock();
        m_last = done.result;
        m_finished = ticket;
        m_done.notify_all();
    }
}

// m_written and m_writtenStamp change under the lock: Write reads them on the caller's thread.
TRecoveryWriter::Outcomes TRecoveryWriter::perform(const Job &job)
{
    const QByteArray name = QFile::encodeName(m_path);
    if (job.remove) {
        {
            const std::lock_guard locker(m_lock);
            m_written = QByteArray();
        }
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return {FileResult::failure(DescribeFileError(m_path, errno)), true};
        return {SyncFolderOf(m_path), true};
    }
    {
        const std::lock_guard locker(m_lock);
        if (!m_written.isNull() && job.state == m_written && stamp() == m_writtenStamp)
            return {FileResult::success(), false};
    }
    // Left for the next change or tick, as the file then is; whoever waits learns that the
    // file does not hold this state.
    if (FileBusy(m_path))
        return {FileResult::failure(
                    DescribeFileError(m_path, QStringLiteral("soubor drží otevřený jiný proces"))),
                false};
    const FileResult saved = WriteFileAtomically(m_path, job.state);
    const FileStamp written = saved.ok ? stamp() : FileStamp();
    const std::lock_guard locker(m_lock);
    m_written = saved.ok ? job.state : QByteArray();
    m_writtenStamp = written;
    return {saved, true};
}

TRecoveryWriter::FileStamp TRecoveryWriter::stamp() const
{
    struct stat status;
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}
