#pragma once

#include "core/stationlink/stationlinkstate.h"
#include "link/linkidentity.h"
#include "link/linklistener.h"
#include "link/pairings.h"
#include "link/pairingsession.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TLinkChannel;

// The counter's end of the link: listens for the stations, knows each paired one by its
// certificate, and keeps each station's half of the link (TStationLinkState) whether or not it is
// connected. The desk's calls never wait for the network.
class TLinkServer : public QObject
{
    Q_OBJECT

public:
    TLinkServer(const TLinkIdentity &identity, int stationCount, QObject *parent = nullptr);
    // The connections not yet a station's link.
    int Strangers() const { return FListener.Strangers(); }
    ~TLinkServer() override;

    bool Listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 Port() const;
    const TLinkIdentity &Identity() const { return FIdentity; }

    void SetPairings(const Pairings::TMap &stations);
    const Pairings::TMap &Stations() const { return FPairings; }
    // Forgets a station: its connection ends, and its mark with it.
    void Unpair(int station);

    TStationLinkState::Mark LinkMark(int station) const;
    bool LockedInSession(int station) const;
    const TStationLinkState &Station(int station) const { return FStations.at(station - 1); }

    void StartSession(int station, const QString &account);
    void EndSession(int station);
    void Restored(int station, const QString &account);
    void Price(int station, const QString &amount, int64_t elapsedSeconds);
    void Text(int station, const QString &text);
    void Continue(int station, const QString &account, bool yes);
    // Opens a pairing of `station` at the desk, in place of any other; the server owns it.
    // Only a station that proves its code in it is paired.
    TPairingSession *OpenPairing(int station, int validMs = TPairingSession::ValidMs);
    TPairingSession *Pairing() const { return FPairing.get(); }
    // Ends the open pairing (the page closed, the user logged off).
    void ClosePairing();
    // Keeps the stations before a pairing is told to the station: a pairing the desk forgets
    // never happened. Without it they are kept in memory only.
    using StoreFn = std::function<FileResult(const Pairings::TMap &)>;
    void SetPairingStore(StoreFn store) { FStore = std::move(store); }

signals:
    // A station asked to be paired while no pairing was open: nothing changed.
    void PairingRefused(const QHostAddress &peer);
    void Paired(int station);
    void RebootQuestion(int station, const QString &account);
    // A station locked on its own, or a lock or unlock did not take.
    void Notice(int station, TStationLinkState::Notice notice);
    // The station's link mark, or its lock as its panel shows it, changed.
    void MarkChanged(int station);
    // The link of a paired station was lost or came back.
    void LinkLost(int station);
    void LinkRegained(int station);

private:
    void Accepted(QSslSocket *socket);
    void Received(TLinkChannel *channel, const LinkMessage::TMessage &message);
    void ReceivedPair(TLinkChannel *channel);
    void ReceivedProof(TLinkChannel *channel, const LinkMessage::TMessage &message);
    void ChannelClosed(TLinkChannel *channel);
    void Send(int station, const std::vector<LinkMessage::TMessage> &messages);
    void Tick();
    void NoteMark(int station);
    int StationOf(const QSslCertificate &certificate) const;
    int64_t Now() const;

    TLinkIdentity FIdentity;
    TLinkListener FListener;
    Pairings::TMap FPairings;
    std::vector<TStationLinkState> FStations;
    // The connection each station's hello came on.
    std::map<int, TLinkChannel *> FLinked;
    // Connections that have not said hello yet (the listener times them), and those of them
    // that were given the open pairing's salt.
    std::vector<TLinkChannel *> FWaiting;
    std::set<TLinkChannel *> FChallenged;
    std::unique_ptr<TPairingSession> FPairing;
    StoreFn FStore;
    std::vector<TStationLinkState::Mark> FMarks;
    std::vector<TStationLinkState::LockState> FLocks;
    QTimer FTick;
};
