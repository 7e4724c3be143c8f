#include "dsp/effects/HalfbandPair.h"

#include <algorithm>
#include <cmath>

void HalfbandPair::design (double x) noexcept
{
    x = std::clamp (x, 0.0004, 0.999);
    const float theta = static_cast<float> (x * 1.5707963705062866);
    const double c = std::cos (theta);
    const double s = std::sin (theta);
    d = (c - s) / (s + c);

    const auto path = [this] (double k, double& first, double& second)
    {
        const double e = 1.0 / (k * d * d + 1.0);
        first = 2.0 * d * (1.0 + k) * e;
        second = -(d * d + k) * e;
    };
    path (kA, pA1, pA2);
    path (kB, pB1, pB2);
}
