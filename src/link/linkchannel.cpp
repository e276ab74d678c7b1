/*
 * Turns the bytes of one encrypted socket into parsed messages and sends messages back as lines.
 * Incoming data passes through FReader and LinkMessage::Parse to the Received signal; a socket
 * error, a disconnect or a bad line leads to Close, which emits Closed once. The destructor drops
 * the socket without that signal.
 */
#include "link/linkchannel.h"

TLinkChannel::TLinkChannel(QSslSocket *socket, LinkMessage::From peer, QObject *parent)
    : QObject(parent), FSocket(socket), FPeer(peer)
{
    // Qt's own buffer stays small too, so a peer that sends without end fills no memory.
    FSocket->setReadBufferSize(4 * (LinkMessage::MaxLine + 1));
    connect(FSocket, &QSslSocket::disconnected, this, &TLinkChannel::Close);
    connect(FSocket, &QSslSocket::errorOccurred, this, &TLinkChannel::Close);
}

TLinkChannel::~TLinkChannel()
{
    if (FSocket) {
        FSocket->disconnect(this);
        FSocket->abort();
        FSocket->deleteLater();
    }
}

void TLinkChannel::Start()
{
    connect(FSocket, &QSslSocket::readyRead, this, &TLinkChannel::ReadLines);
    ReadLines();
}

void TLinkChannel::Send(const LinkMessage::TMessage &message)
{
    if (!FClosed && FSocket)
        FSocket->write(LinkMessage::Build(message));
}

void TLinkChannel::Close()
{
    if (FClosed)
        return;
    // Set before the abort and the signal, so a second call, also from a slot of Closed, returns
    // at once.
    FClosed = true;
    if (FSocket) {
        FSocket->disconnect(this);
        FSocket->abort();
    }
    emit Closed();
}

void TLinkChannel::ReadLines()
{
    while (!FClosed && FSocket && FSocket->bytesAvailable() > 0) {
        FReader.Append(FSocket->read(FReader.Room()));
        // A slot of Received may close the channel, so FClosed is tested again before each further
        // line.
        while (!FClosed) {
            const std::optional<QByteArray> line = FReader.Next();
            if (!line)
                break;
            const std::optional<LinkMessage::TMessage> message = LinkMessage::Parse(*line, FPeer);
            if (!message) {
                Close();
                return;
            }
            emit Received(*message);
        }
        if (FReader.Bad())
            Close();
    }
}
