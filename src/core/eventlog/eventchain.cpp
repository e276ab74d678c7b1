#include "core/eventlog/eventchain.h"

#include <QCryptographicHash>

QByteArray EventCheck(QByteArrayView previousCheck, QByteArrayView lineBeforeCheck)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(previousCheck);
    hash.addData(lineBeforeCheck);
    return hash.result().toHex();
}
