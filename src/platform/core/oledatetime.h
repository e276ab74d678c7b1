#pragma once

#include <QDateTime>

// Date-times as OLE Automation dates: float64 days since 30 December 1899 00:00 local wall-clock
// time, the time of day as the fraction. Spans use the same unit.
using TDateTime = double;

TDateTime ToOleDate(const QDateTime &local);
// Invalid outside the OLE Automation range (years 100 .. 9999) and for a NaN.
QDateTime FromOleDate(TDateTime value);
TDateTime OleNow();

// The time of day of a span: 25 hours show as 1:00:00.
QTime SpanTimeOfDay(TDateTime span);
// The span as text in the regional long time format.
QString FormatSpan(TDateTime span);
