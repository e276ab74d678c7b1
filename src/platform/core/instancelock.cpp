#include "platform/core/instancelock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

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

InstanceLockState TryTakeInstanceLock(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return InstanceLockState::Taken;
    return lock.error() == QLockFile::LockFailedError ? InstanceLockState::Running
                                                      : InstanceLockState::Unusable;
}
