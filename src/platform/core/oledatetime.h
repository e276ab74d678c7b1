#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

// Date-times as OLE Automation dates: float64 days since 30 December 1899 00:00 local wall-clock
// time, the time of day as the fraction. Spans use the same unit.
using TDateTime = double;

// An absolute moment, unaffected by summer time: what a session's clock counts from.
using TInstant = std::chrono::sys_time<std::chrono::milliseconds>;

TInstant InstantNow();
// The span from one instant to another in days, as real time passes. Its whole seconds
// (ElapsedSeconds) and its time of day are those of the milliseconds between them.
TDateTime SpanBetween(TInstant from, TInstant to);
// The local wall-clock date of an instant.
TDateTime OleDateFromInstant(TInstant at);
// The instant a local wall-clock date stands for. The hour the clocks are put back happens twice:
// its times stand for the first pass. The hour skipped when they are put forward is read with the
// offset from UTC in force before the change (02:30 as 03:30 summer time). None outside the OLE
// range (as FromOleDate).
std::optional<TInstant> InstantFromOleDate(TDateTime local);

TDateTime ToOleDate(const QDateTime &local);
// Invalid outside the OLE Automation range (years 100 .. 9999) and for a NaN.
QDateTime FromOleDate(TDateTime value);
TDateTime OleNow();

// The time of day of a span: 25 hours show as 1:00:00.
QTime SpanTimeOfDay(TDateTime span);
// The span as text: hours:minutes:seconds on a 24-hour clock, with the regional separators.
QString FormatSpan(TDateTime span);
