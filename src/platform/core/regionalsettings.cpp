#include "platform/core/regionalsettings.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <clocale>
#include <langinfo.h>

namespace {

RegionalSettings &currentStorage()
{
    static RegionalSettings settings = RegionalSettings::fromSystem();
    return settings;
}

QString quoted(const QString &literal)
{
    // Only letters and quotes mean something in a Qt pattern; separators stay as they are.
    const bool plain = std::none_of(literal.begin(), literal.end(),
                                    [](QChar c) { return c.isLetter() || c == u'\''; });
    if (plain)
        return literal;
    QString text = literal;
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

} // namespace

RegionalSettings RegionalSettings::fromSystem()
{
    RegionalSettings result;
    // Query the user's locale without leaving the process switched over (printf stays "C").
    const locale_t loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return result;
    const QString point = QString::fromLocal8Bit(nl_langinfo_l(RADIXCHAR, loc));
    if (point.size() == 1)
        result.decimalSeparator = point.at(0);
    const QString date = fromStrftime(QString::fromLocal8Bit(nl_langinfo_l(D_FMT, loc)));
    const QString time = fromStrftime(QString::fromLocal8Bit(nl_langinfo_l(T_FMT, loc)));
    if (!date.isEmpty())
        result.shortDateFormat = date;
    if (!time.isEmpty())
        result.longTimeFormat = time;
    freelocale(loc);
    return result;
}

QString RegionalSettings::fromStrftime(const QString &pattern)
{
    QString out;
    QString literal;
    auto flush = [&] {
        out += quoted(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        if (ch != u'%' || i + 1 >= pattern.size()) {
            literal += ch;
            continue;
        }
        QChar conversion = pattern.at(++i);
        bool unpadded = false;
        if ((conversion == u'-' || conversion == u'_' || conversion == u'0') &&
            i + 1 < pattern.size()) {
            unpadded = conversion != u'0';
            conversion = pattern.at(++i);
        }
        QString piece;
        switch (conversion.unicode()) {
        case 'd':
            piece = unpadded ? QStringLiteral("d") : QStringLiteral("dd");
            break;
        case 'e':
            piece = QStringLiteral("d");
            break;
        case 'm':
            piece = unpadded ? QStringLiteral("M") : QStringLiteral("MM");
            break;
        case 'Y':
            piece = QStringLiteral("yyyy");
            break;
        case 'y':
            piece = QStringLiteral("yy");
            break;
        case 'H':
            piece = unpadded ? QStringLiteral("H") : QStringLiteral("HH");
            break;
        case 'k':
            piece = QStringLiteral("H");
            break;
        case 'I':
            piece = unpadded ? QStringLiteral("h") : QStringLiteral("hh");
            break;
        case 'l':
            piece = QStringLiteral("h");
            break;
        case 'M':
            piece = QStringLiteral("mm");
            break;
        case 'S':
            piece = QStringLiteral("ss");
            break;
        case 'p':
            piece = QStringLiteral("AP");
            break;
        case 'P':
            piece = QStringLiteral("ap");
            break;
        case 'T':
            piece = QStringLiteral("HH:mm:ss");
            break;
        case 'R':
            piece = QStringLiteral("HH:mm");
            break;
        case 'D':
            piece = QStringLiteral("MM/dd/yy");
            break;
        case 'F':
            piece = QStringLiteral("yyyy-MM-dd");
            break;
        case 'r':
            piece = QStringLiteral("hh:mm:ss AP");
            break;
        case '%':
            literal += u'%';
            continue;
        default:
            continue; // weekday names, time zones and the like have no place in these texts
        }
        flush();
        out += piece;
    }
    flush();
    return out;
}

const RegionalSettings &RegionalSettings::current()
{
    return currentStorage();
}

void RegionalSettings::setCurrent(const RegionalSettings &settings)
{
    currentStorage() = settings;
}

QString FormatFixed(double value, int decimals)
{
    QString text = QString::asprintf("%.*f", decimals, value);
    const QChar separator = RegionalSettings::current().decimalSeparator;
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

QString FormatMoney(double value, const QString &currency)
{
    return FormatFixed(value, 2) + u' ' + currency;
}

QString FormatShortDate(const QDate &date)
{
    return date.toString(RegionalSettings::current().shortDateFormat);
}

QString FormatLongTime(const QTime &time)
{
    return time.toString(RegionalSettings::current().longTimeFormat);
}
