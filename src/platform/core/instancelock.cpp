/*
 * Keeps a second instance out by holding an flock on an open file. tryTake opens or creates the
 * file, checks its type and owner through the descriptor, and only then locks it. The open
 * descriptor in m_fd is the lock itself, so release has only to close it; the file stays on disk
 * for the next run.
 */
#include "platform/core/instancelock.h"

#include "platform/core/fileio.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString InstancePath(const QString &name)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + u'/' + name;
    // A shared folder: keep users apart by name.
    return QDir::tempPath() + u'/' + name + QStringLiteral("-%1").arg(getuid());
}

QString InstanceLockPath(const QString &name)
{
    return InstancePath(name) + QStringLiteral(".lock");
}

// getpwuid's result lies in static storage that a later call may overwrite, so the name is copied
// at once.
QString UserName(uid_t uid)
{
    const passwd *user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

InstanceLock::InstanceLock(const QString &path, Owner owner) : m_path(path), m_owner(owner) {}

InstanceLock::~InstanceLock()
{
    release();
}

InstanceLockState InstanceLock::refuse(int error)
{
    m_error = DescribeFileError(m_path, error);
    return InstanceLockState::Unusable;
}

InstanceLockState InstanceLock::tryTake()
{
    // A second open would conflict with our own flock and come back as Running.
    if (m_fd >= 0)
        return InstanceLockState::Taken;
    // Read-only is enough for flock, and lets an import run by root lock a file the cash desk
    // made; O_NONBLOCK keeps a FIFO put in its place from stopping the start.
    const int fd =
        ::open(QFile::encodeName(m_path).constData(),
               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
               m_owner == Owner::User ? S_IRUSR | S_IWUSR : S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    struct stat info = {};
    if (fd < 0) {
        // Saved first, because lstat may overwrite errno. lstat looks at a link itself, which
        // O_NOFOLLOW has refused to open.
        const int error = errno;
        // Someone else's file (or link) in our lock's place.
        if (m_owner == Owner::User && ::lstat(QFile::encodeName(m_path).constData(), &info) == 0 &&
            info.st_uid != ::geteuid()) {
            m_foreignOwner = info.st_uid;
            return InstanceLockState::Foreign;
        }
        return refuse(error);
    }
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return refuse(error);
    }
    // Checked on the descriptor, so the file examined is the one locked even if the path changes
    // meanwhile.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = DescribeFileError(m_path, QStringLiteral("není to obyčejný soubor"));
        return InstanceLockState::Unusable;
    }
    if (m_owner == Owner::User && info.st_uid != ::geteuid()) {
        ::close(fd);
        m_foreignOwner = info.st_uid;
        return InstanceLockState::Foreign;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return InstanceLockState::Taken;
    }
    // Saved before close can change it; EWOULDBLOCK alone means another holder.
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? InstanceLockState::Running : refuse(error);
}

void InstanceLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a repeated release harmless: the destructor cannot close a descriptor number reused
    // since.
    m_fd = -1;
}
