#pragma once

#include "core/stationlink/linereader.h"
#include "core/stationlink/linkmessage.h"

#include <QObject>
#include <QPointer>
#include <QSslSocket>

// One encrypted connection carrying the link's lines. It reads no more than one line's worth at
// a time, and a line that is too long or not a message of the peer's set closes it.
class TLinkChannel : public QObject
{
    Q_OBJECT

public:
    TLinkChannel(QSslSocket *socket, LinkMessage::From peer, QObject *parent = nullptr);
    ~TLinkChannel() override;

    QSslSocket *Socket() const { return FSocket; }
    void Send(const LinkMessage::TMessage &message);
    // Ends the connection at once; Closed follows.
    void Close();
    // Starts reading what has come, once the receiver is connected.
    void Start();

signals:
    void Received(const LinkMessage::TMessage &message);
    void Closed();

private:
    void ReadLines();

    QPointer<QSslSocket> FSocket;
    LinkMessage::From FPeer;
    TLineReader FReader{LinkMessage::MaxLine};
    bool FClosed = false;
};
