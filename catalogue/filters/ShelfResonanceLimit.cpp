// How much resonance a shelf may have at a given gain.
#include "catalogue/filters/StateVariableCascade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace FilterKernelDetail
{
namespace
{
// The loudest the shelf 1 + g / (s^2 + s / q + 1) gets on the imaginary axis (the high shelf is the same
// curve mirrored in frequency).
double loudestShelf (double g, double q)
{
    double loudest = 0.0;
    for (int i = 0; i <= 160; ++i)
    {
        const double w = std::exp (std::log (0.02) + i * (std::log (50.0) - std::log (0.02)) / 160.0);
        const std::complex<double> s (0.0, w);
        loudest = std::max (loudest, std::abs (1.0 + g / (s * s + s / q + 1.0)));
    }
    return loudest;
}

// The highest quality, from 0.5 (no resonance) up to 8 (the most there is), whose analogue shelf stays at
// its set level (the digital stages near the top of the range rise up to about 1 dB above the analogue
// answer), over gains from -30 to +30 dB in half-decibel steps; filled when the library is loaded.
struct ShelfQualityTable
{
    static constexpr double lowestDb = -30.0;
    static constexpr double stepDb = 0.5;
    static constexpr int size = 121;
    std::array<float, size> values {};

    ShelfQualityTable()
    {
        for (int i = 0; i < size; ++i)
        {
            const double g = std::pow (10.0, (lowestDb + i * stepDb) / 20.0) - 1.0;
            const double allowed = std::max (1.0, 1.0 + g);
            double low = 0.5, high = 8.0;
            if (loudestShelf (g, high) <= allowed)
                low = high;
            else
                for (int b = 0; b < 24; ++b)
                {
                    const double mid = 0.5 * (low + high);
                    (loudestShelf (g, mid) <= allowed ? low : high) = mid;
                }
            values[static_cast<std::size_t> (i)] = static_cast<float> (low);
        }
    }

    float at (float gainDb) const
    {
        const float x = std::clamp ((gainDb - static_cast<float> (lowestDb)) / static_cast<float> (stepDb), 0.0f,
                                    static_cast<float> (size - 1));
        const int i = std::min (static_cast<int> (x), size - 2);
        const float f = x - static_cast<float> (i);
        return values[static_cast<std::size_t> (i)]
               + f * (values[static_cast<std::size_t> (i) + 1] - values[static_cast<std::size_t> (i)]);
    }
};

const ShelfQualityTable shelfQualities;
} // namespace

float shelfStageDampingFloor (float gain, int stages)
{
    if (! (std::fabs (gain) > 1.0e-6f))
        return 0.0f; // no gain (or not a number): nothing to hold
    const float gainDb = gain > -1.0f ? 20.0f * std::log10 (1.0f + gain) : -100.0f;
    const float quality = shelfQualities.at (gainDb);
    return quality >= 8.0f ? 0.0f : std::pow (quality, -1.0f / static_cast<float> (stages));
}
} // namespace FilterKernelDetail
