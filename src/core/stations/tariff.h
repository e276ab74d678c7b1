#pragma once

#include "core/settings/settings.h"
#include "platform/core/oledatetime.h"

#include <QDate>
#include <QString>

#include <cstdint>

// Whole seconds of a span, truncated. Throws std::range_error outside 0 .. 4294967295 s.
uint32_t ElapsedSeconds(TDateTime span);

// The tariff: 0 for less than one whole second, otherwise the completed slots times the slot
// price plus the start charge. A slot length of 0 prices by the default slot length instead of
// dividing by zero.
double InternetPrice(TDateTime span, const TSettings &settings = Settings);

// Ten digits: the date as "yymmdd" and four random digits below 9999.
QString NewAccountNo(const QDate &today = QDate::currentDate());
