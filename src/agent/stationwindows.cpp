/*
 * Keeps the latest view as one ready line and sends it to the local sockets of the desktop's user.
 * A connection enters through Accept, which reads the peer's user id and parks the socket in
 * FPending while the desktop's user is looked up; Admit then moves it to FWindows or closes it.
 * Drop is the way out of either list, and only the loss of the last admitted window emits AllLost.
 */
#include "agent/stationwindows.h"

#include "core/stationlink/linkmessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <algorithm>
#include <cstdio>
#include <sys/socket.h>

TStationWindows::TStationWindows(const QDBusConnection &bus, const QString &userName,
                                 QObject *parent)
    : QObject(parent), FDesktop(bus, userName)
{
    // The desktop user's window connects to a socket in a root-owned folder.
    FServer.setSocketOptions(QLocalServer::WorldAccessOption);
    FServer.setMaxPendingConnections(MaxWindows);
    connect(&FServer, &QLocalServer::newConnection, this, &TStationWindows::Accept);
}

TStationWindows::~TStationWindows()
{
    // Going down is not a window's death: nothing is signalled.
    for (const auto *list : {&FWindows, &FPending})
        for (QLocalSocket *socket : *list) {
            // Closing a connected socket can emit disconnected, and Drop would then erase from the
            // very list this loop is walking.
            socket->disconnect(this);
            delete socket;
        }
}

bool TStationWindows::Listen(const QString &path, QString *error)
{
    // Made here only when run by hand; the service's folder comes from systemd, open to all.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    // A socket file left by a run that crashed would make listen fail because the address is
    // taken.
    QLocalServer::removeServer(path);
    if (FServer.listen(path))
        return true;
    *error = QStringLiteral("Nelze otevřít soket okna stanice %1: %2")
                 .arg(QDir::toNativeSeparators(path), FServer.errorString());
    return false;
}

void TStationWindows::Push(const StationView::TView &view)
{
    // Kept even when no window is connected, since Admit sends it to the next one.
    FLine = StationView::Build(view);
    // Copied: a stuck window dropped on the way leaves the list.
    const std::vector<QLocalSocket *> windows = FWindows;
    for (QLocalSocket *socket : windows) {
        socket->write(FLine);
        // write only queues, so a window that stops reading shows up as a growing backlog; exactly
        // 65536 unsent bytes are still tolerated, one more is not.
        if (socket->bytesToWrite() > MaxUnsent)
            Drop(socket);
    }
}

void TStationWindows::Accept()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket *socket = FServer.nextPendingConnection()) {
        ucred peer{};
        socklen_t size = sizeof peer;
        // Six admitted windows and two pending make eight, so a ninth client is closed here,
        // before its signals are connected and without reaching Drop.
        if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) !=
                0 ||
            Count() + int(FPending.size()) >= MaxWindows) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        FPending.push_back(socket);
        // What a client sends is never acted on: the buffer stays small and is emptied.
        socket->setReadBufferSize(LinkMessage::MaxLine);
        connect(socket, &QLocalSocket::readyRead, this, [socket] {
            char sink[4096];
            while (socket->read(sink, sizeof sink) > 0) {
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        // The socket may be gone when the answer comes, so Admit looks the pointer up in FPending
        // before using it.
        FDesktop.Find([this, socket, uid = peer.uid](std::optional<uid_t> user) {
            Admit(socket, uid, user);
        });
    }
}

void TStationWindows::Admit(QLocalSocket *socket, uid_t peer, std::optional<uid_t> user)
{
    const auto found = std::find(FPending.begin(), FPending.end(), socket);
    // Gone meanwhile.
    if (found == FPending.end())
        return;
    FPending.erase(found);
    // An empty `user` differs from any id, so with no desktop user the client is refused.
    if (user != peer) {
        // Told at most once a minute: refusals cost a flooder nothing.
        if (!FRefusalTold.isValid() || FRefusalTold.hasExpired(60 * 1000)) {
            FRefusalTold.start();
            std::fprintf(stderr, "Okno stanice uživatele %u odmítnuto: plocha patří %s.\n",
                         unsigned(peer), user ? qPrintable(QString::number(*user)) : "nikomu");
        }
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    FWindows.push_back(socket);
    if (!FLine.isEmpty())
        socket->write(FLine);
}

void TStationWindows::Drop(QLocalSocket *socket)
{
    if (const auto pending = std::find(FPending.begin(), FPending.end(), socket);
        pending != FPending.end()) {
        FPending.erase(pending);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    const auto found = std::find(FWindows.begin(), FWindows.end(), socket);
    if (found == FWindows.end())
        return;
    // Taken off the list before abort, so a repeated Drop finds nothing, and a receiver of AllLost
    // already sees Count() as 0.
    FWindows.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (FWindows.empty())
        emit AllLost();
}
