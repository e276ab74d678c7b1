/*
 * Turns encrypted connections into station links and carries the desk's calls to them. A new
 * connection waits in FWaiting until its first message decides its path: a hello that fits a
 * pinned certificate moves it to FLinked, while Pair and Proof run the pairing exchange against
 * the one open FPairing. For each station a TStationLinkState decides what to send, and this class
 * only delivers it, so a call changes the state even with no connection. Changes that may move a
 * mark or lock end in NoteMark, which compares them with the last known values and emits the
 * signals; a one-second tick does the same for changes that come with time alone.
 */
#include "link/linkserver.h"

#include "link/linkchannel.h"
#include "link/pairingcrypto.h"

#include <QDateTime>
#include <QSslConfiguration>

#include <algorithm>

using LinkMessage::Kind;
using LinkMessage::TMessage;

namespace {

// From a pairing's Pair to its proof: the station stretches the code meanwhile.
constexpr int PairingExchangeMs = 15000;

QSslConfiguration ServerConfiguration(const TLinkIdentity &identity)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    // The client's certificate is asked for and then checked against the pinned ones by its
    // fingerprint (self-signed certificates have no chain to verify); nothing is ignored.
    configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
    configuration.setCaCertificates({});
    return configuration;
}

} // namespace

// Stations are numbered from 1 and the vectors from 0, so station k sits at index k - 1 in
// FStations, FMarks and FLocks. All three keep this size for the server's life.
TLinkServer::TLinkServer(const TLinkIdentity &identity, int stationCount, QObject *parent)
    : QObject(parent), FIdentity(identity), FListener(ServerConfiguration(identity))
{
    for (int k = 1; k <= stationCount; ++k)
        FStations.emplace_back(k);
    FMarks.assign(size_t(stationCount), TStationLinkState::Mark::NotPaired);
    FLocks.assign(size_t(stationCount), TStationLinkState::LockState::Unknown);
    connect(&FListener, &TLinkListener::Encrypted, this, &TLinkServer::Accepted);
    connect(&FTick, &QTimer::timeout, this, &TLinkServer::Tick);
    FTick.start(1000);
}

TLinkServer::~TLinkServer()
{
    // New connections stop first. The channels are deleted while the maps still exist; as children
    // of this object they would otherwise go only after its members were destroyed.
    FListener.close();
    for (auto &[station, channel] : FLinked)
        delete channel;
    for (TLinkChannel *channel : FWaiting)
        delete channel;
}

bool TLinkServer::Listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (FListener.listen(address, port))
        return true;
    *error = FListener.errorString();
    return false;
}

quint16 TLinkServer::Port() const
{
    return FListener.serverPort();
}

int64_t TLinkServer::Now() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Gives the number a certificate is pinned under, or 0 for none, which cannot clash with a station
// since numbers start at 1. Certificates are matched by SHA-256 digest, not by any name in them.
int TLinkServer::StationOf(const QSslCertificate &certificate) const
{
    if (certificate.isNull())
        return 0;
    const QByteArray digest = certificate.digest(QCryptographicHash::Sha256);
    for (const auto &[station, pinned] : FPairings) {
        if (pinned.digest(QCryptographicHash::Sha256) == digest)
            return station;
    }
    return 0;
}

// Replaces the whole set. Numbers outside 1 to the station count are dropped, so a pinned number
// can always be used as an index into FStations. The mark is noted after SetPaired, so that
// listeners are told of the new state.
void TLinkServer::SetPairings(const Pairings::TMap &stations)
{
    FPairings.clear();
    for (const auto &[station, certificate] : stations) {
        if (station >= 1 && station <= int(FStations.size()))
            FPairings[station] = certificate;
    }
    for (int k = 1; k <= int(FStations.size()); ++k) {
        const bool paired = FPairings.count(k) > 0;
        if (!paired && FLinked.count(k))
            FLinked.at(k)->Close();
        FStations[size_t(k - 1)].SetPaired(paired);
        NoteMark(k);
    }
}

void TLinkServer::Unpair(int station)
{
    // A copy is needed: SetPairings clears FPairings before it reads its argument, so handing it
    // FPairings itself would lose every pairing.
    Pairings::TMap stations = FPairings;
    stations.erase(station);
    SetPairings(stations);
}

bool TLinkServer::LockedInSession(int station) const
{
    return FStations.at(size_t(station - 1)).LockedInSession(Now());
}

TStationLinkState::Mark TLinkServer::LinkMark(int station) const
{
    return FStations.at(size_t(station - 1)).LinkMark(Now());
}

void TLinkServer::Accepted(QSslSocket *socket)
{
    // The socket becomes the channel's child and is deleted with it. The handlers are connected
    // before Close or Start is called, so that ChannelClosed can take the channel out of FWaiting
    // whichever comes.
    auto *channel = new TLinkChannel(socket, LinkMessage::From::Station, this);
    socket->setParent(channel);
    FWaiting.push_back(channel);
    connect(channel, &TLinkChannel::Received, this,
            [this, channel](const TMessage &message) { Received(channel, message); });
    connect(channel, &TLinkChannel::Closed, this, [this, channel] { ChannelClosed(channel); });
    // No certificate, no link: not even a pairing.
    if (socket->peerCertificate().isNull()) {
        channel->Close();
        return;
    }
    channel->Start();
}

// A waiting channel may only pair or say hello; a linked one goes straight to its station's state.
// An accepted hello does both: it makes the link and is then handed to Receive below like any
// later message.
void TLinkServer::Received(TLinkChannel *channel, const TMessage &message)
{
    const auto waiting = std::find(FWaiting.begin(), FWaiting.end(), channel);
    if (waiting != FWaiting.end()) {
        if (message.kind == Kind::Pair)
            return ReceivedPair(channel);
        if (message.kind == Kind::Proof)
            return ReceivedProof(channel, message);
        // A hello on a station's own certificate makes the connection its link.
        const int station = StationOf(channel->Socket()->peerCertificate());
        // The certificate decides and the message must agree: a certificate pinned for station 3
        // with a hello that names station 5 is closed, and so is one that is not pinned at all.
        if (message.kind != Kind::Hello || station == 0 || station != message.station) {
            channel->Close();
            return;
        }
        FWaiting.erase(waiting);
        FListener.Admit(channel->Socket());
        if (FLinked.count(station)) {
            // A station that connects again replaces its old connection, which may not have
            // noticed its own end yet. The old channel is cut off from this object before it is
            // closed, so ChannelClosed never reports a disconnect for it; that is why it is
            // deleted here.
            TLinkChannel *old = FLinked.at(station);
            FLinked.erase(station);
            old->disconnect(this);
            old->Close();
            old->deleteLater();
        }
        FLinked[station] = channel;
        FStations[size_t(station - 1)].Connected();
    }
    // The station comes from the channel's place in FLinked, not from the message, so a linked
    // station cannot speak for another.
    int station = 0;
    for (const auto &[k, linked] : FLinked) {
        if (linked == channel)
            station = k;
    }
    if (station == 0) {
        // A pairing connection says nothing more.
        channel->Close();
        return;
    }
    TStationLinkState &counter = FStations[size_t(station - 1)];
    const TStationLinkState::TReply reply = counter.Receive(message, Now());
    if (reply.drop) {
        channel->Close();
        return;
    }
    Send(station, reply.send);
    if (reply.askReboot)
        emit RebootQuestion(station, counter.Account());
    if (reply.notice != TStationLinkState::Notice::None)
        emit Notice(station, reply.notice);
    NoteMark(station);
}

TPairingSession *TLinkServer::OpenPairing(int station, int validMs)
{
    // One pairing at a time: the old session is ended before it is replaced, so its listeners
    // still hear Cancelled. The pointer returned is good until the next OpenPairing; an ended
    // session stays readable until then.
    ClosePairing();
    FPairing = std::make_unique<TPairingSession>(station, validMs);
    return FPairing.get();
}

void TLinkServer::ClosePairing()
{
    if (FPairing)
        FPairing->Finish(TPairingSession::State::Cancelled);
    // Iterates over a copy, because closing a channel can lead to ChannelClosed, which erases it
    // from FChallenged.
    for (TLinkChannel *channel : std::vector(FChallenged.begin(), FChallenged.end()))
        channel->Close();
}

void TLinkServer::ReceivedPair(TLinkChannel *channel)
{
    QSslSocket *socket = channel->Socket();
    // One challenge per connection: a second Pair on the same channel closes it.
    if (FChallenged.count(channel) || !socket)
        return channel->Close();
    if (!FPairing || !FPairing->Accepting()) {
        emit PairingRefused(socket->peerAddress());
        return channel->Close();
    }
    FChallenged.insert(channel);
    // A person started it and scrypt runs at the station: more than a handshake's time.
    FListener.Extend(socket, PairingExchangeMs);
    FPairing->Contact(socket->peerAddress().toString());
    TMessage challenge;
    challenge.kind = Kind::Challenge;
    challenge.seq = 1;
    challenge.salt = FPairing->Salt();
    channel->Send(challenge);
}

void TLinkServer::ReceivedProof(TLinkChannel *channel, const TMessage &message)
{
    // A proof counts only on a connection that was given this pairing's salt, and only while the
    // session still accepts one.
    if (!FChallenged.count(channel) || !FPairing || !FPairing->Accepting())
        return channel->Close();
    const QSslCertificate certificate = channel->Socket()->peerCertificate();
    // Built from the counter's own certificate and the one this connection presented. If something
    // in between showed either side another certificate, the two transcripts differ and the proof
    // fails in Check.
    const QByteArray transcript =
        PairingCrypto::Transcript(FPairing->Salt(), FIdentity.certificate, certificate);
    const QByteArray answer = FPairing->Check(message.proof, transcript);
    if (answer.isEmpty())
        return channel->Close();
    const int station = FPairing->Station();
    // One number per certificate: a PC paired again under another number leaves its old one.
    Pairings::TMap stations;
    // Example: a PC pinned as 4 now pairs as 7. Entry 4 is left out because its digest matches,
    // and any earlier certificate under 7 is replaced. The other stations are carried over.
    for (const auto &[k, pinned] : FPairings) {
        if (k != station && pinned.digest(QCryptographicHash::Sha256) !=
                                certificate.digest(QCryptographicHash::Sha256))
            stations[k] = pinned;
    }
    stations[station] = certificate;
    // Stored before anything in memory changes: when the write fails, FPairings is still the old
    // set and the station is never told it was paired.
    if (FStore) {
        const FileResult stored = FStore(stations);
        if (!stored) {
            FPairing->Finish(TPairingSession::State::Failed, stored.error);
            return channel->Close();
        }
    }
    // Pinned before Paired is sent, so that the station's next connection is recognised by
    // StationOf.
    SetPairings(stations);
    TMessage paired;
    paired.kind = Kind::Paired;
    paired.station = station;
    paired.seq = 1;
    paired.proof = answer;
    // disconnectFromHost, unlike abort, lets the written reply go out before the connection
    // closes.
    channel->Send(paired);
    // The station connects again as itself; this connection was only for the pairing.
    channel->Socket()->disconnectFromHost();
    FPairing->Finish(TPairingSession::State::Paired);
    emit Paired(station);
}

void TLinkServer::ChannelClosed(TLinkChannel *channel)
{
    FWaiting.erase(std::remove(FWaiting.begin(), FWaiting.end(), channel), FWaiting.end());
    // Several connections may have been challenged at once. The session falls back from Contacted
    // only when the last of them is gone: with two, the first to leave changes nothing.
    if (FChallenged.erase(channel) && FChallenged.empty() && FPairing)
        FPairing->Uncontact();
    for (auto it = FLinked.begin(); it != FLinked.end(); ++it) {
        if (it->second == channel) {
            const int station = it->first;
            FLinked.erase(it);
            FStations[size_t(station - 1)].Disconnected();
            NoteMark(station);
            break;
        }
    }
    channel->deleteLater();
}

// With no link the messages are dropped here, not queued; what the station should be told lives on
// in its TStationLinkState.
void TLinkServer::Send(int station, const std::vector<TMessage> &messages)
{
    const auto it = FLinked.find(station);
    if (it == FLinked.end())
        return;
    for (const TMessage &message : messages)
        it->second->Send(message);
}

// The state is updated before Send looks for a link, here and in the similar calls below. The
// station must be in range: at() throws for 0 or for a number above the count.
void TLinkServer::StartSession(int station, const QString &account)
{
    Send(station, FStations.at(size_t(station - 1)).StartSession(account));
}

void TLinkServer::EndSession(int station)
{
    Send(station, FStations.at(size_t(station - 1)).EndSession());
}

// Only sets the counter's state; nothing is sent.
void TLinkServer::Restored(int station, const QString &account)
{
    FStations.at(size_t(station - 1)).Restored(account);
}

void TLinkServer::Price(int station, const QString &amount, int64_t elapsedSeconds)
{
    Send(station, FStations.at(size_t(station - 1)).Price(amount, elapsedSeconds));
}

void TLinkServer::Text(int station, const QString &text)
{
    Send(station, FStations.at(size_t(station - 1)).Text(text));
}

void TLinkServer::Continue(int station, const QString &account, bool yes)
{
    Send(station, FStations.at(size_t(station - 1)).Continue(account, yes));
}

void TLinkServer::Tick()
{
    const int64_t now = Now();
    for (int k = 1; k <= int(FStations.size()); ++k) {
        // Three heartbeats missed: the connection is given up; the station connects again.
        if (FLinked.count(k) && !FStations[size_t(k - 1)].Linked(now))
            FLinked.at(k)->Close();
        NoteMark(k);
    }
}

// Emits only on a change from the last known mark or lock. Both are stored before any signal, so a
// slot that leads back here finds nothing new and does not repeat it. Connected to NotConnected
// gives LinkLost, any other mark to Connected gives LinkRegained, and unpairing a connected
// station gives MarkChanged alone.
void TLinkServer::NoteMark(int station)
{
    const TStationLinkState::Mark mark = LinkMark(station);
    const TStationLinkState::LockState lock = FStations[size_t(station - 1)].Lock();
    TStationLinkState::Mark &known = FMarks[size_t(station - 1)];
    TStationLinkState::LockState &shown = FLocks[size_t(station - 1)];
    if (mark == known && lock == shown)
        return;
    const TStationLinkState::Mark before = known;
    known = mark;
    shown = lock;
    if (before == TStationLinkState::Mark::Connected &&
        mark == TStationLinkState::Mark::NotConnected)
        emit LinkLost(station);
    else if (mark == TStationLinkState::Mark::Connected && before != mark)
        emit LinkRegained(station);
    emit MarkChanged(station);
}
