/*
 * Runs the station's side of the link in two forms. TLinkClient moves from Connect through
 * Encrypted to a running channel, and a failure or break ends in Closed, which arms the timer for
 * the next Connect; FConnecting and FChannel tell the stage, and at most one of them is set.
 * TPairingClient makes a single attempt: it announces the code, sends it to the counter and
 * reports one result through Finished. Both take their TLS settings from Configuration and add
 * their own verification mode.
 */
#include "link/linkclient.h"

#include "link/linkchannel.h"

#include <QSslConfiguration>
#include <QSslSocket>

using LinkMessage::Kind;
using LinkMessage::TMessage;

namespace {

QSslConfiguration Configuration(const TLinkIdentity &identity)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    return configuration;
}

bool SameCertificate(const QSslCertificate &a, const QSslCertificate &b)
{
    // A missing certificate matches nothing, not even another missing one.
    return !a.isNull() &&
           a.digest(QCryptographicHash::Sha256) == b.digest(QCryptographicHash::Sha256);
}

} // namespace

TLinkClient::TLinkClient(const TLinkIdentity &identity, const QSslCertificate &counter,
                         const QString &host, quint16 port, TStationSide &side, QObject *parent)
    : QObject(parent), FIdentity(identity), FCounter(counter), FHost(host), FPort(port), FSide(side)
{
    FRetry.setSingleShot(true);
    connect(&FRetry, &QTimer::timeout, this, &TLinkClient::Connect);
    connect(&FHeartbeat, &QTimer::timeout, this, [this] {
        if (FChannel && FLinked)
            FChannel->Send(FSide.Heartbeat());
    });
}

TLinkClient::~TLinkClient()
{
    delete FChannel;
    // The connecting socket has no parent, so it has to be freed here.
    delete FConnecting;
}

void TLinkClient::SetBackOff(int firstMs, int maxMs)
{
    FFirstMs = FPauseMs = firstMs;
    FMaxMs = maxMs;
}

void TLinkClient::Start()
{
    Connect();
}

bool TLinkClient::Connected() const
{
    return FLinked;
}

void TLinkClient::Connect()
{
    if (FChannel || FConnecting)
        return;
    auto *socket = new QSslSocket;
    FConnecting = socket;
    QSslConfiguration configuration = Configuration(FIdentity);
    // The pinned certificate is the only one trusted, under its own name, wherever it is.
    configuration.setCaCertificates({FCounter});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(configuration);
    const QStringList names = FCounter.subjectInfo(QSslCertificate::CommonName);
    socket->setPeerVerifyName(names.isEmpty() ? QString() : names.first());
    connect(socket, &QSslSocket::encrypted, this, [this, socket] { Encrypted(socket); });
    const auto failed = [this, socket] {
        // One failure can raise several of these signals, and abort may raise more. Clearing
        // FConnecting and disconnecting first makes only the first of them count, so Closed arms
        // one retry and doubles the pause once.
        if (FConnecting != socket)
            return;
        FConnecting = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        Closed();
    };
    // Any verification error ends the attempt: nothing is ever ignored.
    connect(socket, &QSslSocket::sslErrors, this, failed);
    connect(socket, &QSslSocket::errorOccurred, this, failed);
    connect(socket, &QSslSocket::disconnected, this, failed);
    socket->connectToHostEncrypted(FHost, FPort);
}

void TLinkClient::Encrypted(QSslSocket *socket)
{
    FConnecting = nullptr;
    // The failure handlers belong to the connecting stage; from here on the channel watches the
    // socket.
    socket->disconnect(this);
    if (!SameCertificate(socket->peerCertificate(), FCounter)) {
        socket->abort();
        socket->deleteLater();
        Closed();
        return;
    }
    FChannel = new TLinkChannel(socket, LinkMessage::From::Counter, this);
    socket->setParent(FChannel);
    connect(FChannel, &TLinkChannel::Received, this, &TLinkClient::Received);
    connect(FChannel, &TLinkChannel::Closed, this, [this] {
        FChannel->deleteLater();
        FChannel = nullptr;
        Closed();
    });
    // The hello has to be the first line: the server closes a waiting connection that opens with
    // anything else but a pairing.
    FChannel->Send(FSide.Hello());
    // Set before the channel starts, because Start reads lines that have already come and may
    // close the link at once. Closed then clears FLinked, stops the heartbeat and retries after
    // the first pause, and the test below keeps LinkChanged(true) from following.
    FLinked = true;
    FPauseMs = FFirstMs;
    FHeartbeat.start(int(5000));
    FChannel->Start();
    if (FLinked)
        emit LinkChanged(true);
}

void TLinkClient::Closed()
{
    FHeartbeat.stop();
    if (FLinked) {
        FLinked = false;
        emit LinkChanged(false);
    }
    // With the defaults the pauses run 1000, 2000, 4000, 8000, 16000 and then 30000 ms, since
    // 32000 is cut to the maximum. Encrypted sets the pause back once the counter's certificate
    // has matched.
    FRetry.start(FPauseMs);
    FPauseMs = std::min(FPauseMs * 2, FMaxMs);
}

void TLinkClient::Cut()
{
    if (FChannel)
        FChannel->Close();
}

void TLinkClient::Received(const TMessage &message)
{
    const TStationSide::TResult result = FSide.Receive(message);
    if (result.save)
        emit Save();
    if (result.action != TStationSide::Action::None)
        emit Act(result.action);
}

void TLinkClient::Report(bool locked)
{
    // The station's half takes the new state even without a link; only the message is dropped
    // then.
    const TMessage state = FSide.Done(locked);
    if (FChannel && FLinked)
        FChannel->Send(state);
}

TPairingClient::TPairingClient(const TLinkIdentity &identity, int station, QObject *parent)
    : QObject(parent), FIdentity(identity), FStation(station)
{}

void TPairingClient::Pair(const QString &host, quint16 port)
{
    auto *socket = new QSslSocket(this);
    QSslConfiguration configuration = Configuration(FIdentity);
    // The counter is not known yet: its certificate is taken as it comes, and the code that
    // binds both certificates is what the staff compare before they confirm.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(configuration);
    const auto finish = [this](bool paired, const QSslCertificate &counter, const QString &error) {
        // The counter ends the connection after its answer, so Closed also follows a successful
        // pairing; the first result stands.
        if (FDone)
            return;
        FDone = true;
        emit Finished(paired, counter, error);
    };
    connect(socket, &QSslSocket::errorOccurred, this,
            [socket, finish] { finish(false, QSslCertificate(), socket->errorString()); });
    connect(socket, &QSslSocket::encrypted, this, [this, socket, finish] {
        socket->disconnect(this);
        const QSslCertificate counter = socket->peerCertificate();
        if (counter.isNull()) {
            finish(false, QSslCertificate(), QStringLiteral("Pokladna neposlala certifikát."));
            return;
        }
        // Counter first, station second, as the server hashes them; the other order gives other
        // digits.
        const QString code = LinkIdentity::PairingCode(counter, FIdentity.certificate);
        emit CodeReady(code, LinkIdentity::Fingerprint(FIdentity.certificate));
        FChannel = new TLinkChannel(socket, LinkMessage::From::Counter, this);
        connect(FChannel, &TLinkChannel::Received, this,
                [finish, counter](const TMessage &message) {
                    if (message.kind == Kind::Paired)
                        finish(true, counter, QString());
                });
        connect(FChannel, &TLinkChannel::Closed, this, [finish] {
            finish(false, QSslCertificate(), QStringLiteral("Pokladna párování nepotvrdila."));
        });
        TMessage pair;
        pair.kind = Kind::Pair;
        pair.station = FStation;
        pair.seq = 1;
        pair.code = code;
        FChannel->Send(pair);
        FChannel->Start();
    });
    socket->connectToHostEncrypted(host, port);
}
