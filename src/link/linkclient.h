#pragma once

#include "core/stationlink/stationside.h"
#include "link/linkidentity.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QSslSocket;
class TKeyStretch;
class TLinkChannel;

// The station's end of the link: connects out to the counter it is paired with, accepts only
// the counter's pinned certificate, and connects again with a growing pause when the link
// breaks. The station's half (TStationSide) decides what the counter's messages do.
class TLinkClient : public QObject
{
    Q_OBJECT

public:
    TLinkClient(const TLinkIdentity &identity, const QSslCertificate &counter, const QString &host,
                quint16 port, TStationSide &side, QObject *parent = nullptr);
    ~TLinkClient() override;

    // The pause before the first new attempt; it doubles up to the maximum.
    void SetBackOff(int firstMs, int maxMs);
    void Start();
    bool Connected() const;
    // The login manager's answer after a lock or unlock: told to the counter.
    void Report(bool locked);
    // Ends the connection as a cut cable would; the client connects again.
    void Cut();

signals:
    void Act(TStationSide::Action action);
    // The saved part of the station changed: save it before acting.
    void Save();
    void LinkChanged(bool connected);

private:
    void Connect();
    void Encrypted(QSslSocket *socket);
    void Closed();
    void Received(const LinkMessage::TMessage &message);

    TLinkIdentity FIdentity;
    QSslCertificate FCounter;
    QString FHost;
    quint16 FPort;
    TStationSide &FSide;
    TLinkChannel *FChannel = nullptr;
    QSslSocket *FConnecting = nullptr;
    bool FLinked = false;
    int FFirstMs = 1000;
    int FMaxMs = 30000;
    int FPauseMs = 1000;
    QTimer FRetry;
    QTimer FHeartbeat;
};

// `velmorin-agent --pair`: one connection to a counter not known yet, authenticated by the
// one-time code the desk shows. The station proves the code first; the counter's certificate and
// the station's number come back only with the counter's proof of the same code.
class TPairingClient : public QObject
{
    Q_OBJECT

public:
    explicit TPairingClient(const TLinkIdentity &identity, QObject *parent = nullptr);
    ~TPairingClient() override;
    // `code` as PairingCrypto::ReadCode gives it.
    void Pair(const QString &host, quint16 port, const QString &code);

signals:
    // The counter answered: the code is being checked.
    void Checking();
    void Finished(bool paired, const QSslCertificate &counter, int station, const QString &error);

private:
    void Received(const LinkMessage::TMessage &message);
    void Stretched(const QByteArray &key);
    void Finish(bool paired, int station, const QString &error);

    TLinkIdentity FIdentity;
    QString FCode;
    QSslCertificate FCounter;
    QByteArray FSalt;
    QByteArray FKey;
    TLinkChannel *FChannel = nullptr;
    std::unique_ptr<TKeyStretch> FStretch;
    bool FDone = false;
};
