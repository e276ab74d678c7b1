#pragma once

#include "agent/locker.h"

#include <QDBusConnection>
#include <QTimer>

// Locks and unlocks the customer's desktop session through the system's login manager
// (org.freedesktop.login1 LockSession / UnlockSession); the desktop's lock screen obeys. The
// result is what the session's LockedHint says afterwards, never what was asked for: a lock
// screen that did not come up, or did not go away, is reported as such.
class TLogin1Locker : public TLocker
{
    Q_OBJECT

public:
    // `session` names the login1 session; empty takes the active session of seat0.
    TLogin1Locker(const QDBusConnection &bus, const QString &session, QObject *parent = nullptr);

    // How long a lock screen may take to come up or go away.
    void SetSettleTime(int ms) { FSettleMs = ms; }
    // Done carries LockedHint after the call; a hint that cannot be read counts as the opposite
    // of the wish.
    void Apply(bool lock) override;

private:
    void Call(const QString &id, const QString &path);
    void Poll();
    void Finish(bool locked);

    QDBusConnection FBus;
    QString FSession;
    int FSettleMs = 3000;
    bool FLock = true;
    int FGeneration = 0;
    QString FPath;
    qint64 FDeadline = 0;
    QTimer FPoll;
};
