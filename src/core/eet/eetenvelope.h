#pragma once

#include <QByteArray>
#include <QString>

// The message's Hlavicka: new for every attempt of a sale.
struct TEetHeader
{
    QString uuid;     // uuid_zpravy
    QString datOdesl; // dat_odesl
    bool first = true;
    bool overeni = false;
};

// The SOAP message of one attempt before it is signed: the WS-Security header with the till's
// certificate (`certificate`, DER) and an empty signature over exactly the Body, referenced
// through its wsu:Id; the Body holds Trzba with the header and the sale's `data` as they are.
QByteArray EetEnvelope(const TEetHeader &header, const QByteArray &data,
                       const QByteArray &certificate);

// The wsu:Id of the Body and of the certificate's token in EetEnvelope's message.
QString EetBodyId(const TEetHeader &header);
QString EetTokenId(const TEetHeader &header);
