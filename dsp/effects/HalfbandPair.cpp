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

double HalfbandPair::process (double input) noexcept
{
    guard = guard > 0.0 ? -1.0e-10 : 1.0e-10;
    const double x = input + guard;
    const double a = pA1 * (a1 - x1) + x2 + pA2 * (a2 - x);
    const double b = pB1 * (b1 - x1) + x2 + pB2 * (b2 - x);
    const double z = d * (z1 - b) + b1;
    x2 = x1;
    x1 = x;
    a2 = a1;
    a1 = a;
    b2 = b1;
    b1 = b;
    z1 = z;
    return a + z;
}
