#include "platform/core/instancelock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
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

InstanceLock::InstanceLock(const QString &path) : m_path(path) {}

InstanceLock::~InstanceLock()
{
    release();
}

InstanceLockState InstanceLock::tryTake()
{
    if (m_fd >= 0)
        return InstanceLockState::Taken;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return InstanceLockState::Unusable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return InstanceLockState::Taken;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? InstanceLockState::Running : InstanceLockState::Unusable;
}

void InstanceLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
