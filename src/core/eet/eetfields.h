#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The forms the registration service takes its values in, checked before anything is sent: the
// service refuses a message with one wrong field as a whole.
namespace EetFields {

bool IsEic(const QString &text);        // CZ and 8 to 10 digits
bool IsIdJednotky(const QString &text); // 1 to 9 digits, no leading zero
bool IsIdPokl(const QString &text);     // 1 to 20 of the allowed characters
bool IsPoradCis(const QString &text);   // 1 to 25 of the allowed characters
bool IsAmount(const QString &text);     // two decimals with a dot, no leading zero, no -0.00
bool IsDateTime(const QString &text);   // YYYY-MM-DDThh:mm:ss+hh:mm
bool IsUuid(const QString &text);       // 8-4-4-4-12 hexadecimal digits
bool IsPok(const QString &text);        // a UUID, a dash and two hexadecimal digits

// Cents as the service writes amounts; an amount of 100 000 000 or more has no form (empty).
QString FormatAmount(qint64 cents);
// Local time with its offset from UTC, whole seconds.
QString FormatDateTime(const QDateTime &time);
// Only bytes 9, 10, 13 and 32-126 pass.
bool IsAllowedText(const QByteArray &bytes);

} // namespace EetFields
