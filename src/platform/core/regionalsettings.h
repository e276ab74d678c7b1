#pragma once

#include <QChar>
#include <QString>

#include <locale.h>
#include <memory>
#include <type_traits>

class QDate;
class QTime;

// The user's regional settings: every amount, date and time text goes through them.
struct RegionalSettings
{
    using Locale = std::shared_ptr<std::remove_pointer_t<locale_t>>;

    QChar decimalSeparator = u'.';
    // strftime patterns (nl_langinfo D_FMT, T_FMT), filled in by strftime_l on `timeLocale`.
    QString shortDateFormat = QStringLiteral("%m/%d/%y");
    QString longTimeFormat = QStringLiteral("%H:%M:%S");
    Locale timeLocale; // none: the "C" locale

    // Read from the user's POSIX locale (LC_NUMERIC, LC_TIME).
    static RegionalSettings fromSystem();

    // The process-wide value; set once at start, before any worker thread runs (tests pin their
    // own).
    static const RegionalSettings &current();
    static void setCurrent(const RegionalSettings &settings);
};

// "%.<decimals>f" with the regional decimal separator; a value that shows as zero has no sign.
QString FormatFixed(double value, int decimals = 2);
// An amount as "%.2f %s": two decimals, the regional separator, one blank, the currency.
QString FormatMoney(double value, const QString &currency);
QString FormatShortDate(const QDate &date);
QString FormatLongTime(const QTime &time);
// Hours, minutes and seconds on a 24-hour clock with the long time format's separators and its
// width of the hours, whatever clock that format keeps (a span is no time of day: no AM or PM).
QString FormatClockTime(const QTime &time);

// A number written with '.' in the regional form, and back.
QString ToRegionalDecimal(QString number);
QString FromRegionalDecimal(QString number);
