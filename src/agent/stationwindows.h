#pragma once

#include "agent/desktopuser.h"
#include "core/stationlink/stationview.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QObject>

#include <vector>

class QLocalSocket;

// The local socket through which the station's window in the customer's session learns what to
// show. The socket file is open to all, but only a client of the desktop's user (SO_PEERCRED
// against TDesktopUser, asked at every connection) is kept: another local user cannot take the
// windows' places. What a client sends is read and thrown away, so the socket changes nothing.
// The window has no security role, yet its end is the agent's business: when the last window
// goes away the session is locked.
class TStationWindows : public QObject
{
    Q_OBJECT

public:
    inline static const QString SocketName = QStringLiteral("station.sock");
    // More clients than a desktop ever runs windows; the rest are turned away.
    static constexpr int MaxWindows = 8;
    // A window that leaves this much unread is stuck: it is dropped like a dead one.
    static constexpr qint64 MaxUnsent = 64 * 1024;

    TStationWindows(const QDBusConnection &bus, const QString &userName, QObject *parent = nullptr);
    ~TStationWindows() override;

    // Listens at `path`, removing a socket file a previous run left behind.
    bool Listen(const QString &path, QString *error);
    // Sends every window the view, and each one that connects later.
    void Push(const StationView::TView &view);
    int Count() const { return int(FWindows.size()); }

signals:
    // The last connected window went away.
    void AllLost();

private:
    void Accept();
    void Admit(QLocalSocket *socket, uid_t peer, std::optional<uid_t> user);
    void Drop(QLocalSocket *socket);

    QLocalServer FServer;
    TDesktopUser FDesktop;
    std::vector<QLocalSocket *> FWindows;
    // Connected, their user not yet compared: they count against MaxWindows too.
    std::vector<QLocalSocket *> FPending;
    QElapsedTimer FRefusalTold;
    QByteArray FLine;
};
