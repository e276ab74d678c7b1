/*
 * Prices a session by its completed time slots and makes account numbers from a date and a random
 * part. InternetPrice takes its seconds from ElapsedSeconds, so a span out of range throws before
 * a price is formed.
 */
#include "core/stations/tariff.h"

#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <stdexcept>

uint32_t ElapsedSeconds(TDateTime span)
{
    const long double seconds = static_cast<long double>(span) * 24 * 60 * 60;
    const long double whole = std::trunc(seconds);
    // NaN fails both comparisons and therefore throws as well.
    if (!(whole >= 0 && whole <= std::numeric_limits<uint32_t>::max()))
        throw std::range_error("Range check error: elapsed time out of range");
    return uint32_t(whole);
}

double InternetPrice(TDateTime span, const TSettings &settings)
{
    const uint32_t seconds = ElapsedSeconds(span);
    if (seconds == 0)
        return 0.0;
    uint32_t slotLength = settings.TimeSlotLength;
    if (slotLength == 0)
        slotLength = TSettings::DefaultTimeSlotLength;
    // Whole division drops the slot in progress: with slots of 300 s at 5 and a start charge of
    // 10, 750 s completes 2 slots and costs 20.
    const uint32_t completed = seconds / slotLength;
    // Only a slot length of 1 can exceed this; with 2, the longest span gives 2147483647, which
    // still passes.
    if (completed > uint32_t(std::numeric_limits<int32_t>::max()))
        throw std::range_error("Range check error: too many time completed");
    const long double price = static_cast<long double>(completed) * settings.CenaTimeSlot.load() +
                              settings.CenaFixed.load();
    return double(price);
}

QString NewAccountNo(const QDate &today)
{
    const int random = int(QRandomGenerator::global()->bounded(9999));
    return today.toString(QStringLiteral("yyMMdd")) +
           QStringLiteral("%1").arg(random, 4, 10, QChar(u'0'));
}
