#pragma once

#include <QChar>
#include <QString>

class QDate;
class QTime;

// The user's regional settings: every amount, date and time text goes through them.
// Formats use Qt's date-time pattern letters (d.M.yyyy, H:mm:ss).
struct RegionalSettings
{
    QChar decimalSeparator = u'.';
    QString shortDateFormat = QStringLiteral("M/d/yy");
    QString longTimeFormat = QStringLiteral("HH:mm:ss");

    // Read from the user's POSIX locale (LC_NUMERIC, LC_TIME).
    static RegionalSettings fromSystem();
    // Turns a strftime pattern (nl_langinfo D_FMT / T_FMT) into a Qt pattern.
    static QString fromStrftime(const QString &pattern);

    // The process-wide value; set once at start, before any worker thread runs (tests pin their
    // own).
    static const RegionalSettings &current();
    static void setCurrent(const RegionalSettings &settings);
};

// "%.<decimals>f" with the regional decimal separator.
QString FormatFixed(double value, int decimals = 2);
// An amount as "%.2f %s": two decimals, the regional separator, one blank, the currency.
QString FormatMoney(double value, const QString &currency);
QString FormatShortDate(const QDate &date);
QString FormatLongTime(const QTime &time);
