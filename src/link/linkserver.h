#pragma once

#include "core/stationlink/stationlinkstate.h"
#include "link/linkidentity.h"
#include "link/pairings.h"

#include <QHostAddress>
#include <QObject>
#include <QSslServer>
#include <QTimer>

#include <map>
#include <memory>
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
    // The certificate of a pairing request still waiting; null when it is gone.
    QSslCertificate PendingCertificate(int request) const;
    // The staff's answer to PairingRequested; only "yes" pairs.
    void AnswerPairing(int request, bool yes);

signals:
    // A station that is not paired asks to be: `request` goes back with the answer.
    void PairingRequested(int request, int station, const QString &code,
                          const QString &fingerprint);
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
    struct TPending
    {
        TLinkChannel *channel = nullptr;
        int station = 0;
        QSslCertificate certificate;
    };

    void Accepted(QSslSocket *socket);
    void Received(TLinkChannel *channel, const LinkMessage::TMessage &message);
    void ReceivedPair(TLinkChannel *channel, const LinkMessage::TMessage &message);
    void ChannelClosed(TLinkChannel *channel);
    void Send(int station, const std::vector<LinkMessage::TMessage> &messages);
    void Tick();
    void NoteMark(int station);
    int StationOf(const QSslCertificate &certificate) const;
    int64_t Now() const;

    TLinkIdentity FIdentity;
    QSslServer FServer;
    Pairings::TMap FPairings;
    std::vector<TStationLinkState> FStations;
    // The connection each station's hello came on.
    std::map<int, TLinkChannel *> FLinked;
    // Connections that have not said hello yet, and pairing requests waiting for an answer.
    std::vector<TLinkChannel *> FWaiting;
    std::map<int, TPending> FPending;
    int FNextRequest = 1;
    std::vector<TStationLinkState::Mark> FMarks;
    std::vector<TStationLinkState::LockState> FLocks;
    QTimer FTick;
};
