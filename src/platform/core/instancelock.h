#pragma once

#include <QString>

#include <sys/types.h>

// The single-instance guard's names: a lock file and a local socket in the user's runtime
// folder, both named after the instance name.
inline const QString InstanceName = QStringLiteral("Velmorin_OneInstanceOnly");

// The lock file in the data folder that the cash desk holds while it runs and that every console
// mode changing data files takes: it keeps them apart whatever their environments.
inline const QString DataFolderLockFile = QStringLiteral("velmorin.lock");

// The socket's path; the lock file is this path with ".lock" appended.
QString InstancePath(const QString &name = InstanceName);
QString InstanceLockPath(const QString &name = InstanceName);

enum class InstanceLockState
{
    Taken,   // we hold the lock now
    Running, // a live process holds it
    Foreign, // the lock file belongs to another user: whoever holds it says nothing about us
    Unusable // no lock can be made there (no folder, no permission): the guard cannot work
};

// The instance lock: an advisory lock (flock) on the lock file. The system lets go of it when its
// holder ends, however it ends, so a crash never leaves a stale lock; nothing is written or
// synced to take it. A symbolic link or anything but a plain file is never used as the lock.
class InstanceLock
{
public:
    enum class Owner
    {
        User,  // the lock file must be the user's own (a folder others can write to)
        Anyone // the data folder's: an import run as root locks the same file as the cash desk
    };

    explicit InstanceLock(const QString &path = InstanceLockPath(), Owner owner = Owner::User);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock without waiting.
    InstanceLockState tryTake();
    void release();

    QString path() const { return m_path; }
    // After Foreign: the owner of the lock file. After Unusable: the file and the system's reason.
    uid_t foreignOwner() const { return m_foreignOwner; }
    QString error() const { return m_error; }

private:
    InstanceLockState refuse(int error);

    QString m_path;
    Owner m_owner;
    int m_fd = -1;
    uid_t m_foreignOwner = 0;
    QString m_error;
};

// The login name of a user id, or the number when it has none.
QString UserName(uid_t uid);
