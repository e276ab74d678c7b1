#pragma once

#include <QString>

class QLockFile;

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

// Takes the lock without waiting. Only a dead owner makes a lock stale, never its age.
InstanceLockState TryTakeInstanceLock(QLockFile &lock);
