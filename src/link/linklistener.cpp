/*
 * Takes in raw TCP connections, starts TLS on those within the limits and holds each in FStrangers
 * until it is admitted, fails or runs out of time. A finished handshake is announced through
 * Encrypted, but the entry and its deadline stay, so a client that encrypts and then falls silent
 * is still cut off. The failure and expiry handlers look the socket up first; a missing entry
 * means the socket is no longer theirs to end.
 */
#include "link/linklistener.h"

#include <QSslSocket>
#include <QTimer>

#include <unistd.h>

namespace {

// IPv4 clients of a dual-stack socket come as ::ffff:a.b.c.d: one address either way.
QHostAddress Plain(const QHostAddress &address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip) : address;
}

} // namespace

TLinkListener::TLinkListener(const QSslConfiguration &configuration, QObject *parent)
    : QTcpServer(parent), FConfiguration(configuration)
{
    // A flood fills the kernel's queue; a station's connect must still find room in it.
    setListenBacklogSize(1024);
}

int TLinkListener::FromAddress(const QHostAddress &address) const
{
    int count = 0;
    for (const auto &[socket, stranger] : FStrangers)
        count += stranger.address == address ? 1 : 0;
    return count;
}

void TLinkListener::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        delete socket;
        return;
    }
    const QHostAddress address = Plain(socket->peerAddress());
    // The peer's address is known only once the descriptor is set, so the limits are checked here.
    // With 8 entries from one address, the ninth connection is dropped before any TLS work is done
    // for it.
    if (int(FStrangers.size()) >= MaxStrangers || FromAddress(address) >= MaxPerAddress) {
        socket->abort();
        delete socket;
        return;
    }
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    // The entry must exist before encryption starts, since the handlers below find their socket
    // through it.
    FStrangers[socket] = {address, deadline, false};
    connect(deadline, &QTimer::timeout, this, [this, socket] { Expired(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { FStrangers.erase(socket); });
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        const auto it = FStrangers.find(socket);
        if (it == FStrangers.end())
            return;
        it->second.encrypted = true;
        emit Encrypted(socket);
    });
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket] { HandshakeFailed(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] { HandshakeFailed(socket); });
    deadline->start(HandshakeLimitMs);
    socket->setSslConfiguration(FConfiguration);
    socket->startServerEncryption();
}

void TLinkListener::HandshakeFailed(QSslSocket *socket)
{
    const auto it = FStrangers.find(socket);
    // Once encrypted, the socket's end is its receiver's business.
    if (it == FStrangers.end() || it->second.encrypted)
        return;
    FStrangers.erase(it);
    // Disconnected first, so that the signals abort() raises do not lead back here.
    socket->disconnect(this);
    socket->abort();
    // Its own signal may be running: deleted once that has returned.
    socket->deleteLater();
}

// An encrypted socket already belongs to its receiver, so it is aborted but not deleted here. The
// entry goes first, which makes HandshakeFailed ignore the disconnected signal that follows.
void TLinkListener::Expired(QSslSocket *socket)
{
    const auto it = FStrangers.find(socket);
    if (it == FStrangers.end())
        return;
    if (!it->second.encrypted) {
        HandshakeFailed(socket);
        return;
    }
    // The receiver hears disconnected and lets it go.
    FStrangers.erase(it);
    socket->abort();
}

void TLinkListener::Admit(QSslSocket *socket)
{
    const auto it = FStrangers.find(socket);
    if (it == FStrangers.end())
        return;
    it->second.deadline->stop();
    FStrangers.erase(it);
}

// Restarting the timer replaces whatever time was left; the connection still counts against both
// limits.
void TLinkListener::Extend(QSslSocket *socket, int ms)
{
    const auto it = FStrangers.find(socket);
    if (it != FStrangers.end())
        it->second.deadline->start(ms);
}
