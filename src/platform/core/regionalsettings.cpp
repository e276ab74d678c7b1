/*
 * Turns numbers, dates and times into text by one process-wide settings value, read from the POSIX
 * locale at first use or replaced by `setCurrent`. Numbers are written with '.' and then
 * converted; dates and times go through strftime with the stored pattern and locale. The clock
 * format for spans takes its separators from a sample time.
 */
#include "platform/core/regionalsettings.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <ctime>
#include <langinfo.h>

namespace {

RegionalSettings &currentStorage()
{
    // A local static, so the locale is read at the first call, even when that call comes from
    // `setCurrent`.
    static RegionalSettings settings = RegionalSettings::fromSystem();
    return settings;
}

locale_t cLocale()
{
    // Made once and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

QString formatTm(const QString &pattern, const std::tm &tm)
{
    const RegionalSettings &settings = RegionalSettings::current();
    const locale_t loc = settings.timeLocale ? settings.timeLocale.get() : cLocale();
    char text[256];
    // Gives 0 when the text does not fit the buffer, whose content is then undefined; using the
    // size makes that an empty string.
    const size_t size = strftime_l(text, sizeof text, pattern.toUtf8().constData(), &tm, loc);
    return QString::fromUtf8(text, qsizetype(size));
}

} // namespace

RegionalSettings RegionalSettings::fromSystem()
{
    RegionalSettings result;
    // Query the user's locale without leaving the process switched over (printf stays "C").
    const locale_t loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", static_cast<locale_t>(0));
    // Without a usable locale the defaults of the struct stay.
    if (loc == static_cast<locale_t>(0))
        return result;
    // Copies of the settings share the locale; the last one to go frees it.
    result.timeLocale = Locale(loc, freelocale);
    const QString point = QString::fromUtf8(nl_langinfo_l(RADIXCHAR, loc));
    // The separator is a single QChar, so an empty or longer one leaves '.'.
    if (point.size() == 1)
        result.decimalSeparator = point.at(0);
    const QString date = QString::fromUtf8(nl_langinfo_l(D_FMT, loc));
    const QString time = QString::fromUtf8(nl_langinfo_l(T_FMT, loc));
    if (!date.isEmpty())
        result.shortDateFormat = date;
    if (!time.isEmpty())
        result.longTimeFormat = time;
    return result;
}

const RegionalSettings &RegionalSettings::current()
{
    return currentStorage();
}

void RegionalSettings::setCurrent(const RegionalSettings &settings)
{
    currentStorage() = settings;
}

QString ToRegionalDecimal(QString number)
{
    const QChar separator = RegionalSettings::current().decimalSeparator;
    if (separator != u'.')
        number.replace(u'.', separator);
    return number;
}

QString FromRegionalDecimal(QString number)
{
    const QChar separator = RegionalSettings::current().decimalSeparator;
    if (separator != u'.')
        number.replace(separator, u'.');
    return number;
}

QString FormatFixed(double value, int decimals)
{
    QString text = QString::asprintf("%.*f", decimals, value);
    // A tiny negative rest of a computation must not read as "-0,00".
    if (text.startsWith(u'-') &&
        std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; }))
        text.remove(0, 1);
    return ToRegionalDecimal(text);
}

QString FormatMoney(double value, const QString &currency)
{
    return FormatFixed(value, 2) + u' ' + currency;
}

QString FormatShortDate(const QDate &date)
{
    std::tm tm = {};
    // `tm` counts years from 1900, and months and days of the year from 0.
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    // Qt numbers Monday 1 to Sunday 7, `tm` has Sunday as 0. strftime does not work out the
    // weekday itself, so a pattern that shows it needs this.
    tm.tm_wday = date.dayOfWeek() % 7;
    tm.tm_yday = date.dayOfYear() - 1;
    return formatTm(RegionalSettings::current().shortDateFormat, tm);
}

QString FormatLongTime(const QTime &time)
{
    std::tm tm = {};
    tm.tm_hour = time.hour();
    tm.tm_min = time.minute();
    tm.tm_sec = time.second();
    return formatTm(RegionalSettings::current().longTimeFormat, tm);
}

QString FormatClockTime(const QTime &time)
{
    // Read off 01:02:03 as the long time format writes it: the two separators, and whether the
    // hours have two digits.
    const QString sample = FormatLongTime(QTime(1, 2, 3));
    // In "01:02:03" the parts are found at 1, 3 and 6, giving ":" twice and padded hours. "1:02:03
    // AM" gives unpadded hours, and the AM is left out. A part not found makes the later ones -1
    // too.
    const qsizetype one = sample.indexOf(u'1');
    const qsizetype two = one < 0 ? -1 : sample.indexOf(QStringLiteral("02"), one + 1);
    const qsizetype three = two < 0 ? -1 : sample.indexOf(QStringLiteral("03"), two + 2);
    // `one > 0` also guards the look at the character before it.
    const bool padded = two > 0 && one > 0 && sample.at(one - 1) == u'0';
    const QString first = two > 0 ? sample.mid(one + 1, two - one - 1) : QStringLiteral(":");
    // A format without seconds: they follow the minutes as the minutes follow the hours.
    const QString second = three > 0 ? sample.mid(two + 2, three - two - 2) : first;
    const auto twoDigits = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
    };
    // The hours come from `time` and not from the format, so 13 stays 13 under a 12-hour pattern.
    return (padded ? twoDigits(time.hour()) : QString::number(time.hour())) + first +
           twoDigits(time.minute()) + second + twoDigits(time.second());
}
