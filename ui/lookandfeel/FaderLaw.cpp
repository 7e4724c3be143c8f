/*
 * Builds a table of gains on first use from a law given piecewise in decibels, then reads it both
 * ways: position to gain by index, gain to position by search. Both interpolate linearly in gain
 * between the same points, so over the full range they undo each other up to rounding.
 */
#include "ui/lookandfeel/FaderLaw.h"

#include <algorithm>
#include <cmath>

namespace
{
// The law in decibels for point i (position i / 100).
constexpr double faderLawDecibels (int i)
{
    if (i == 0)
        return -70.0;

    if (i == 1)
        return -66.4;

    if (i == 2)
        return -63.373;

    if (i <= 40)
    {
        // Steepening towards the bottom: -18 dB at 0.40, -20 dB at 0.36, -60.92 dB at 0.03.
        const double n = 40 - i;
        return -18.0 - 0.4 * n - 0.02 * n * (n + 1.0);
    }

    return -18.0 + 0.4 * (i - 40); // 0.4 dB per point: 0 dB at 0.85, +6 dB at 1.00
}
} // namespace

const std::array<float, 101>& faderLawGains()
{
    static const std::array<float, 101> gains = []
    {
        std::array<float, 101> g {};

        for (int i = 0; i < (int) g.size(); ++i)
            g[(size_t) i] = (float) std::pow (10.0, faderLawDecibels (i) / 20.0);

        // The stored end values.
        g.front() = 3.1623e-4f;
        g.back() = 1.9952623f;
        return g;
    }();

    return gains;
}

float faderGainForPosition (float x)
{
    const auto& g = faderLawGains();

    // Written as a negation so that NaN lands here too, before the cast to int.
    if (! (x > 0.0f))
        return g.front();

    if (x >= 1.0f)
        return g.back();

    const auto scaled = x * 100.0f;
    // The cap keeps i + 1 inside the table. For x = 0.855, i is 85 and f about 0.5: halfway
    // between the gains of points 85 and 86.
    const auto i = std::min ((int) scaled, 99);
    const auto f = scaled - (float) i;
    return g[(size_t) i] + (g[(size_t) i + 1] - g[(size_t) i]) * f;
}

float faderPositionForGain (float gain, int first, int last)
{
    if (std::isnan (gain))
        return 0.0f;

    const auto& g = faderLawGains();
    first = std::clamp (first, 0, 100);
    last = std::clamp (last, 0, 100);

    if (first > last)
        std::swap (first, last);

    // Needs a rising table. While the ends are two or more apart, mid lies strictly between them,
    // so the range shrinks until a neighbouring pair is left: gain 1.0 over 0..100 ends at 85 and
    // 86 and gives 0.85.
    while (first <= last)
    {
        if (first == last)
            return (float) first / 100.0f;

        if (last == first + 1)
        {
            const auto gFirst = g[(size_t) first];
            const auto gLast = g[(size_t) last];
            return ((float) first + (gain - gFirst) / (gLast - gFirst)) / 100.0f;
        }

        const auto mid = (first + last) / 2;

        if (g[(size_t) mid] <= gain)
            first = mid;
        else
            last = mid;
    }

    return (float) first / 100.0f;
}
