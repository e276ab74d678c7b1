#include "platform/core/oledatetime.h"

#include "platform/core/regionalsettings.h"

#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 24 * 60 * 60 * 1000;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

// The OLE Automation range: 1 January 100 .. 31 December 9999.
constexpr double MinOleDate = -657435.0;
constexpr double MaxOleDate = 2958466.0;

} // namespace

TDateTime ToOleDate(const QDateTime &local)
{
    const QDateTime wall = local.toLocalTime();
    const double days = double(epoch().daysTo(wall.date()));
    const double fraction = double(wall.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
    // Before the epoch the fraction still counts forward from midnight, as the encoding has it.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromOleDate(TDateTime value)
{
    // A date from a damaged file may be anything; the cast below is only defined in range.
    if (!(value > MinOleDate && value < MaxOleDate))
        return QDateTime();
    const double whole = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - whole) * double(MSecsPerDay));
    qint64 days = qint64(whole);
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(epoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

TDateTime OleNow()
{
    return ToOleDate(QDateTime::currentDateTime());
}

QTime SpanTimeOfDay(TDateTime span)
{
    const double fraction = std::fabs(span - std::trunc(span));
    const qint64 msecs = std::llround(fraction * double(MSecsPerDay)) % MSecsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(msecs));
}

QString FormatSpan(TDateTime span)
{
    return FormatLongTime(SpanTimeOfDay(span));
}
