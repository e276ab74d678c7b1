#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>
#include <sys/types.h>

// Whose the customer's desktop is: the user agent.ini names (User=), else the user of seat0's
// active session, as the login manager (org.freedesktop.login1) tells at the moment of asking.
class TDesktopUser : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(std::optional<uid_t>)>;

    TDesktopUser(const QDBusConnection &bus, const QString &userName, QObject *parent = nullptr);
    // Calls `then` with the user's id, or with nothing when there is none: no such user, no
    // active session, no login manager. Never before Find has returned; never after this object
    // has gone.
    void Find(Answer then);
    const QString &UserName() const { return FUserName; }

private:
    QDBusConnection FBus;
    QString FUserName;
};
