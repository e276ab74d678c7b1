#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Each line of events.csv ends with `kontrola`: the SHA-256 (64 lowercase hex digits) of the
// previous line's `kontrola` followed by this line's bytes up to and including the ";" before its
// own `kontrola` (Windows-1250, as written). The header is outside the chain; the first line
// chains to FirstEventCheck. An edited, removed or inserted line breaks the chain from there on;
// whoever recomputes every later check is not caught.
inline constexpr QByteArrayView FirstEventCheck =
    "0000000000000000000000000000000000000000000000000000000000000000";

QByteArray EventCheck(QByteArrayView previousCheck, QByteArrayView lineBeforeCheck);
