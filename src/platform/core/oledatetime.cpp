#include "platform/core/oledatetime.h"

#include "platform/core/regionalsettings.h"

#include <cmath>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr qint64 MSecsPerDay = 24 * 60 * 60 * 1000;
// 1 January 1970 as an OLE date.
constexpr qint64 UnixEpochDay = 25569;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

// The OLE Automation range: 1 January 100 .. 31 December 9999.
constexpr double MinOleDate = -657435.0;
constexpr double MaxOleDate = 2958466.0;

// An OLE date taken apart: whole days since the epoch and milliseconds into that day.
struct WallClock
{
    qint64 days;
    qint64 msecs;
};

std::optional<WallClock> split(TDateTime value)
{
    // A date from a damaged file may be anything; the cast below is only defined in range.
    if (!(value > MinOleDate && value < MaxOleDate))
        return std::nullopt;
    const double whole = std::trunc(value);
    WallClock wall{qint64(whole), std::llround(std::fabs(value - whole) * double(MSecsPerDay))};
    if (wall.msecs >= MSecsPerDay) {
        wall.msecs -= MSecsPerDay;
        wall.days += value < 0 ? -1 : 1;
    }
    return wall;
}

TDateTime join(qint64 days, qint64 msecs)
{
    const double fraction = double(msecs) / double(MSecsPerDay);
    // Before the epoch the fraction still counts forward from midnight, as the encoding has it.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// The local time's offset from UTC at an instant, by the C library's rules for the zone (TZ or
// /etc/localtime), which QDateTime's local time follows too.
seconds utcOffsetAt(TInstant at)
{
    const time_t whole = time_t(floor<seconds>(at).time_since_epoch().count());
    tm local;
    if (!localtime_r(&whole, &local))
        return 0s;
    return seconds(local.tm_gmtoff);
}

} // namespace

TDateTime ToOleDate(const QDateTime &local)
{
    const QDateTime wall = local.toLocalTime();
    return join(epoch().daysTo(wall.date()), wall.time().msecsSinceStartOfDay());
}

QDateTime FromOleDate(TDateTime value)
{
    const std::optional<WallClock> wall = split(value);
    if (!wall)
        return QDateTime();
    return QDateTime(epoch().addDays(wall->days),
                     QTime::fromMSecsSinceStartOfDay(int(wall->msecs)));
}

TDateTime OleNow()
{
    return ToOleDate(QDateTime::currentDateTime());
}

TInstant InstantNow()
{
    return time_point_cast<milliseconds>(system_clock::now());
}

TDateTime SpanBetween(TInstant from, TInstant to)
{
    // A quarter of a millisecond more: a whole number of seconds is no whole number in binary
    // days, and taken back to seconds by truncation it could fall one short. Texts round it away.
    return (double((to - from).count()) + 0.25) / double(MSecsPerDay);
}

TDateTime OleDateFromInstant(TInstant at)
{
    const qint64 wall = (at + utcOffsetAt(at)).time_since_epoch().count();
    const qint64 days = wall / MSecsPerDay - (wall % MSecsPerDay < 0 ? 1 : 0);
    return join(days + UnixEpochDay, wall - days * MSecsPerDay);
}

std::optional<TInstant> InstantFromOleDate(TDateTime local)
{
    const std::optional<WallClock> wall = split(local);
    if (!wall)
        return std::nullopt;
    // The wall-clock reading as if it were UTC: the instant lies within a day of it, so the
    // offsets a day either side are the ones it can have.
    const TInstant reading{milliseconds((wall->days - UnixEpochDay) * MSecsPerDay + wall->msecs)};
    const seconds before = utcOffsetAt(reading - 24h);
    const seconds after = utcOffsetAt(reading + 24h);
    std::optional<TInstant> earliest;
    for (const seconds offset : {before, after}) {
        const TInstant at = reading - offset;
        if (utcOffsetAt(at) == offset && (!earliest || at < *earliest))
            earliest = at;
    }
    // Neither offset holds in the skipped hour: the clock has not been put forward yet.
    return earliest ? *earliest : reading - before;
}

QTime SpanTimeOfDay(TDateTime span)
{
    const double fraction = std::fabs(span - std::trunc(span));
    const qint64 msecs = std::llround(fraction * double(MSecsPerDay)) % MSecsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(msecs));
}

QString FormatSpan(TDateTime span)
{
    return FormatClockTime(SpanTimeOfDay(span));
}
