#pragma once

#include <QHostAddress>
#include <QSslConfiguration>
#include <QTcpServer>

#include <map>

class QSslSocket;
class QTimer;

// The desk's port: takes every connection at once and runs its TLS handshake. A connection
// counts as a stranger's until the server admits it as a station's link; a stranger's that fails,
// closes or stalls is freed at once, and only a few come from one address, so that no burst,
// flood or slow client holds off a paired station.
class TLinkListener : public QTcpServer
{
    Q_OBJECT

public:
    // From its accept to its hello: a station on the café's network needs a few milliseconds.
    static constexpr int HandshakeLimitMs = 2000;
    static constexpr int MaxPerAddress = 8;
    static constexpr int MaxStrangers = 128;

    explicit TLinkListener(const QSslConfiguration &configuration, QObject *parent = nullptr);

    // The connection is a station's link now: no longer counted nor timed.
    void Admit(QSslSocket *socket);
    // Gives a stranger's connection until `ms` from now instead (a pairing's exchange).
    void Extend(QSslSocket *socket, int ms);
    int Strangers() const { return int(FStrangers.size()); }

signals:
    // The handshake is done; the socket is the receiver's to take (setParent) and to close.
    void Encrypted(QSslSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct TStranger
    {
        QHostAddress address;
        QTimer *deadline = nullptr;
        bool encrypted = false;
    };

    int FromAddress(const QHostAddress &address) const;
    void HandshakeFailed(QSslSocket *socket);
    void Expired(QSslSocket *socket);

    QSslConfiguration FConfiguration;
    std::map<QSslSocket *, TStranger> FStrangers;
};
