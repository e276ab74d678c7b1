/*
 * Pads with zeros but never cuts: 123 gives "PC 123".
 */
#include "core/stations/stationname.h"

QString StationName(qint64 stationNo)
{
    return QStringLiteral("PC %1").arg(stationNo, 2, 10, QChar(u'0'));
}
