#pragma once

#include "platform/core/oledatetime.h"
#include "platform/core/regionalsettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <ctime>

// The Czech regional settings of the examples: d.M.yyyy, H:mm:ss, decimal comma.
inline void PinCzechRegionalSettings()
{
    RegionalSettings czech;
    czech.decimalSeparator = u',';
    czech.shortDateFormat = QStringLiteral("%-d.%-m.%Y");
    czech.longTimeFormat = QStringLiteral("%-H:%M:%S");
    RegionalSettings::setCurrent(czech);
}

// Prague's time zone: CET, and summer time from 02:00 on the last Sunday of March to 03:00 on the
// last Sunday of October. Written as its POSIX rule, which needs no tzdata. Call it before
// anything reads the local time.
inline void PinPragueTimeZone()
{
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
}

// A wall-clock reading as an OLE date, whether or not the local zone has that time. Before the
// epoch the time of day still counts forward: 29.12.1899 6:00 is -1.25.
inline TDateTime WallClock(QDate date, QTime time)
{
    const double days = double(QDate(1899, 12, 30).daysTo(date));
    const double fraction = double(time.msecsSinceStartOfDay()) / (24 * 60 * 60 * 1000);
    return days >= 0 ? days + fraction : days - fraction;
}

inline TInstant InstantOf(const QDateTime &at)
{
    return TInstant(std::chrono::milliseconds(at.toMSecsSinceEpoch()));
}

// An instant as a UTC date-time, which a failed comparison shows; none as an invalid one.
inline QDateTime UtcOf(std::optional<TInstant> at)
{
    return at ? QDateTime::fromMSecsSinceEpoch(at->time_since_epoch().count(), Qt::UTC)
              : QDateTime();
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
