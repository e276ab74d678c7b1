/*
 * Runs the station's side of the TLS link in two forms: a lasting connection to a known counter,
 * and a single pairing exchange with one not known yet. In the lasting form a socket moves from
 * FConnecting to FChannel once its certificate matches, and every failure or break ends in
 * Closed(), which plans the next attempt. In pairing, the counter's challenge brings the salt, the
 * code is stretched on another thread, the station sends its proof and the counter answers with
 * its own. Every outcome there goes through Finish().
 */
#include "link/linkclient.h"

#include "link/keystretch.h"
#include "link/linkchannel.h"
#include "link/pairingcrypto.h"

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

// The null check keeps two null certificates, whose digests are equal, from counting as a match.
bool SameCertificate(const QSslCertificate &a, const QSslCertificate &b)
{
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

// The connecting socket has no parent, so nothing else would delete it here.
TLinkClient::~TLinkClient()
{
    delete FChannel;
    delete FConnecting;
}

// Sets the current pause as well, so the next break already waits firstMs.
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
    // One connection at a time: an attempt under way or a standing channel makes this call do
    // nothing.
    if (FChannel || FConnecting)
        return;
    auto *socket = new QSslSocket;
    FConnecting = socket;
    QSslConfiguration configuration = Configuration(FIdentity);
    // The pinned certificate is the only one trusted, under its own name, wherever it is.
    configuration.setCaCertificates({FCounter});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(configuration);
    // The counter is reached by any address, so the name checked is the one inside its
    // certificate, not FHost. Without a common name the verify name stays empty and Qt falls back
    // to the host name.
    const QStringList names = FCounter.subjectInfo(QSslCertificate::CommonName);
    socket->setPeerVerifyName(names.isEmpty() ? QString() : names.first());
    connect(socket, &QSslSocket::encrypted, this, [this, socket] { Encrypted(socket); });
    // One broken attempt can raise several of these signals. The first clears FConnecting and the
    // later ones return at the guard, so the pause is doubled once per attempt. The socket is
    // deleted later because this runs inside one of its own signals.
    const auto failed = [this, socket] {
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
    // From here the channel reports the end of the connection; the attempt's handlers must not
    // fire too.
    socket->disconnect(this);
    // Verification asks for a chain leading to the pinned certificate; this asks for that very
    // certificate.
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
    // Hello is sent before reading starts, so it goes ahead of any reply to the counter's
    // messages.
    FChannel->Send(FSide.Hello());
    // Set before Start(), which may read a bad line and close the channel at once. Closed() then
    // finds the link and the heartbeat running and ends both, and the check below keeps a dead
    // link from being announced.
    FLinked = true;
    FPauseMs = FFirstMs;
    FHeartbeat.start(int(5000));
    FChannel->Start();
    if (FLinked)
        emit LinkChanged(true);
}

// Waits the current pause, then doubles it for the next time. With the defaults the waits are
// 1000, 2000, 4000, 8000, 16000 and then 30000 ms, as 32000 is cut to FMaxMs. A link that comes up
// sets the pause back to FFirstMs.
void TLinkClient::Closed()
{
    FHeartbeat.stop();
    if (FLinked) {
        FLinked = false;
        emit LinkChanged(false);
    }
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
    // Save goes out before Act, so a directly connected receiver has stored the new state before
    // the action runs.
    if (result.save)
        emit Save();
    if (result.action != TStationSide::Action::None)
        emit Act(result.action);
}

void TLinkClient::Report(bool locked)
{
    // The station's half learns the result even with no link; only the sending depends on the
    // channel.
    const TMessage state = FSide.Done(locked);
    if (FChannel && FLinked)
        FChannel->Send(state);
}

TPairingClient::TPairingClient(const TLinkIdentity &identity, QObject *parent)
    : QObject(parent), FIdentity(identity)
{}

// Defined where TKeyStretch is complete, as unique_ptr needs. Destroying a running stretch waits
// for its thread.
TPairingClient::~TPairingClient() = default;

void TPairingClient::Finish(bool paired, int station, const QString &error)
{
    if (FDone)
        return;
    // Set before Close(), because the channel's Closed signal calls Finish() again with a failure
    // text. The first result is the one reported.
    FDone = true;
    FKey.fill('\0');
    if (FChannel)
        FChannel->Close();
    emit Finished(paired, paired ? FCounter : QSslCertificate(), station, error);
}

void TPairingClient::Pair(const QString &host, quint16 port, const QString &code)
{
    FCode = code;
    auto *socket = new QSslSocket(this);
    QSslConfiguration configuration = Configuration(FIdentity);
    // The counter is not known yet: its certificate is taken as it comes, and the code's proofs
    // over both certificates decide.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(configuration);
    connect(socket, &QSslSocket::errorOccurred, this,
            [this, socket] { Finish(false, 0, socket->errorString()); });
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        socket->disconnect(this);
        FCounter = socket->peerCertificate();
        if (FCounter.isNull())
            return Finish(false, 0, QStringLiteral("Pokladna neposlala certifikát."));
        FChannel = new TLinkChannel(socket, LinkMessage::From::Counter, this);
        socket->setParent(FChannel);
        connect(FChannel, &TLinkChannel::Received, this, &TPairingClient::Received);
        // An empty salt means the counter closed before sending a challenge, so pairing is not
        // open there; otherwise it closed after the challenge.
        connect(FChannel, &TLinkChannel::Closed, this, [this] {
            Finish(false, 0,
                   FSalt.isEmpty()
                       ? QStringLiteral("Pokladna nemá otevřené párování (Stanice › Přidat "
                                        "stanici…).")
                       : QStringLiteral("Pokladna kód nepřijala; párování na ní skončilo."));
        });
        TMessage pair;
        pair.kind = Kind::Pair;
        pair.seq = 1;
        FChannel->Send(pair);
        FChannel->Start();
    });
    socket->connectToHostEncrypted(host, port);
}

void TPairingClient::Received(const TMessage &message)
{
    // Only the first challenge is taken; a second one falls through to the unexpected message
    // below.
    if (message.kind == Kind::Challenge && FSalt.isEmpty()) {
        FSalt = message.salt;
        emit Checking();
        FStretch = std::make_unique<TKeyStretch>(this, FCode, FSalt,
                                                 [this](const QByteArray &key) { Stretched(key); });
        return;
    }
    // An empty FKey means the stretch has not finished, so a Paired arriving that early is refused
    // as well.
    if (message.kind != Kind::Paired || FKey.isEmpty())
        return Finish(false, 0, QStringLiteral("Pokladna poslala nečekanou zprávu."));
    const QByteArray transcript = PairingCrypto::Transcript(FSalt, FCounter, FIdentity.certificate);
    // The station number goes into the expected proof, so a message with a different number does
    // not match.
    if (!PairingCrypto::SameProof(message.proof,
                                  PairingCrypto::CounterProof(FKey, transcript, message.station)))
        return Finish(false, 0, QStringLiteral("Pokladna neprokázala znalost kódu."));
    Finish(true, message.station, QString());
}

// Runs on this object's thread once the stretch is done. The pairing may have ended meanwhile, and
// then no proof is sent.
void TPairingClient::Stretched(const QByteArray &key)
{
    FKey = key;
    if (FDone || !FChannel)
        return;
    if (FKey.isEmpty())
        return Finish(false, 0, QStringLiteral("Klíč párování nelze odvodit."));
    TMessage proof;
    proof.kind = Kind::Proof;
    proof.seq = 1;
    proof.proof = PairingCrypto::StationProof(
        FKey, PairingCrypto::Transcript(FSalt, FCounter, FIdentity.certificate));
    FChannel->Send(proof);
}
