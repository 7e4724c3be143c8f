/*
 * Turns a computed tail into the length reported to the host.
 */
#include "shell/EffectTailLength.h"

#include <cmath>
#include <limits>

double reportedTailSeconds (double tailSeconds) noexcept
{
    if (std::isnan (tailSeconds) || tailSeconds <= 0.0)
        return 0.0;
    if (tailSeconds > kLongestFiniteTailSeconds)
        return std::numeric_limits<double>::infinity();
    // The 1e-9 keeps 1.5 s plus a rounding error at 1.5, not 2.0.
    return std::ceil (tailSeconds / kTailReportStepSeconds - 1.0e-9) * kTailReportStepSeconds;
}
