#pragma once

#include <cstdint>

// Money in hundredths: bills.csv holds two decimals, so sums of a million lines stay exact.
using TCents = int64_t;

// "60,00" or "60.00" in hundredths; false for anything else (at most nine digits before the
// separator and two after it).
bool ParseCents(const char *begin, const char *end, TCents &cents);
