/*
 * Reads an amount digit by digit into whole hundredths without floating point, and sets `cents`
 * only when the entire text fits.
 */
#include "platform/core/money.h"

bool ParseCents(const char *p, const char *end, TCents &cents)
{
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char *digits = p;
    TCents whole = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        // A tenth digit is refused.
        if (p - digits == 9) // far above any bill; a million lines of them cannot overflow
            return false;
        whole = whole * 10 + (*p - '0');
    }
    if (p == digits)
        return false;
    int fraction = 0;
    if (p < end && (*p == ',' || *p == '.')) {
        const char *decimals = ++p;
        for (; p < end && *p >= '0' && *p <= '9' && p - decimals < 2; ++p)
            fraction = fraction * 10 + (*p - '0');
        if (p == decimals)
            return false;
        // One decimal means tenths: "5,5" gives 50, so 550 in all.
        if (p - decimals == 1)
            fraction *= 10;
    }
    // A third decimal or a trailing blank ends up here.
    if (p != end)
        return false;
    cents = whole * 100 + fraction;
    // Applied last, so "-0,50" keeps its sign and gives -50.
    if (negative)
        cents = -cents;
    return true;
}
