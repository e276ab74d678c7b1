#pragma once

#include <QString>

// The single-instance guard's names: a lock file and a local socket in the user's runtime
// folder, both named after the instance name.
inline const QString InstanceName = QStringLiteral("Velmorin_OneInstanceOnly");

// The socket's path; the lock file is this path with ".lock" appended.
QString InstancePath(const QString &name = InstanceName);
QString InstanceLockPath(const QString &name = InstanceName);

enum class InstanceLockState
{
    Taken,   // we hold the lock now
    Running, // a live process holds it
    Unusable // no lock can be made there (no folder): the guard cannot work
};

// The instance lock: an advisory lock (flock) on the lock file. The system lets go of it when its
// holder ends, however it ends, so a crash never leaves a stale lock; nothing is written or
// synced to take it.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &path = InstanceLockPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock without waiting.
    InstanceLockState tryTake();
    void release();

private:
    QString m_path;
    int m_fd = -1;
};
