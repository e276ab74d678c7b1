/*
 * Checks and formats the values of a registration message. Tests on strings match patterns over
 * the whole text, with a further check where a pattern is not enough; the two formatters write the
 * forms that IsAmount and IsDateTime look for.
 */
#include "core/eet/eetfields.h"

#include <QRegularExpression>

namespace EetFields {

namespace {

bool matches(const QString &text, const char *pattern)
{
    // Anchored whole: the service's patterns are, and a partial match would let a tail through.
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    return re.match(text).hasMatch();
}

} // namespace

bool IsEic(const QString &text)
{
    return matches(text, "CZ[0-9]{8,10}");
}

bool IsIdJednotky(const QString &text)
{
    return matches(text, "[1-9][0-9]{0,8}");
}

bool IsIdPokl(const QString &text)
{
    return matches(text, "[0-9a-zA-Z.,:;/#\\-_ ]{1,20}");
}

bool IsPoradCis(const QString &text)
{
    return matches(text, "[0-9a-zA-Z.,:;/#\\-_ ]{1,25}");
}

// Takes 0.00, -0.05 and 12345678.90; refuses -0.00, 012.00 and nine digits before the dot.
bool IsAmount(const QString &text)
{
    return matches(text, "((0|-?[1-9][0-9]{0,7})\\.[0-9][0-9]|-0\\.(0[1-9]|[1-9][0-9]))");
}

bool IsDateTime(const QString &text)
{
    if (!matches(text,
                 "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}"))
        return false;
    // The pattern lets 2025-02-30 through; parsing it does not.
    return QDateTime::fromString(text, Qt::ISODate).isValid();
}

bool IsUuid(const QString &text)
{
    return matches(text, "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-"
                         "[0-9a-fA-F]{12}");
}

bool IsPok(const QString &text)
{
    // 36 characters of UUID and 3 of tail make 39.
    return text.size() == 39 && IsUuid(text.left(36)) && matches(text.mid(36), "-[0-9a-fA-F]{2}");
}

QString FormatAmount(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    // 10 000 000 000 cents would need nine digits before the dot, one more than IsAmount takes.
    if (magnitude >= 10'000'000'000LL)
        return QString();
    // The sign is written apart, since -5 / 100 is 0 and would lose it: -5 gives -0.05.
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString FormatDateTime(const QDateTime &time)
{
    const int offset = time.offsetFromUtc();
    // An offset of -12600 seconds makes 210 minutes and ends as -03:30.
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool IsAllowedText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!(b == 9 || b == 10 || b == 13 || (b >= 32 && b <= 126)))
            return false;
    }
    return true;
}

} // namespace EetFields
