#pragma once

#include <QByteArray>

// The raw 16 bytes of the MD5 digest of `data`; never turned into text.
QByteArray MD5Digest(const QByteArray &data);
