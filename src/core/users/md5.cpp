/*
 * Hashes the data in one call; empty data has a digest too.
 */
#include "core/users/md5.h"

#include <QCryptographicHash>

QByteArray MD5Digest(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}
