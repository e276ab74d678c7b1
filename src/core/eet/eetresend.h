#pragma once

#include <QDateTime>

// When a waiting sale goes again: the first resend within a minute, then pauses that grow up to
// ten minutes and no further.
namespace EetResend {

constexpr int FirstPause = 30; // seconds
constexpr int MaxPause = 600;

// The pause after `failures` attempts in a row that brought no POK (at least 1).
int PauseSeconds(int failures);
// When a sale whose last attempt left at `lastAttempt` goes next; now when it never left.
QDateTime NextAttempt(const QDateTime &lastAttempt, int failures, const QDateTime &now);

} // namespace EetResend
