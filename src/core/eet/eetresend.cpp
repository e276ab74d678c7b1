#include "core/eet/eetresend.h"

#include <algorithm>

namespace EetResend {

int PauseSeconds(int failures)
{
    int pause = FirstPause;
    for (int i = 1; i < failures && pause < MaxPause; ++i)
        pause *= 2;
    return std::min(pause, MaxPause);
}

QDateTime NextAttempt(const QDateTime &lastAttempt, int failures, const QDateTime &now)
{
    if (!lastAttempt.isValid() || failures <= 0)
        return now;
    // A clock set back must not put the next attempt ten minutes too late or never.
    const QDateTime next = lastAttempt.addSecs(PauseSeconds(failures));
    return std::min(next, now.addSecs(PauseSeconds(failures)));
}

} // namespace EetResend
