#include "dsp/effects/HalfbandPair.h"

#include <algorithm>
#include <cmath>

void HalfbandPair::design (double x) noexcept
{
    x = std::clamp (x, 0.0004, 0.999);
    const float theta = static_cast<float> (x * 1.5707963705062866);
    const double c = std::cos (theta);
    const double s = std::sin (theta);
    const double dd = (c - s) / (s + c);
    d = static_cast<float> (dd);

    const auto path = [dd] (double k, float& first, float& second)
    {
        const double e = 1.0 / (k * dd * dd + 1.0);
        first = static_cast<float> (2.0 * dd * (1.0 + k) * e);
        second = static_cast<float> (-(dd * dd + k) * e);
    };
    path (kA, pA1, pA2);
    path (kB, pB1, pB2);
}
