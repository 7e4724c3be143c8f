/*
 * Maps normalised parameter values to times, smoothing coefficients, ratios and per-key gains. The
 * functions are independent and keep no state. The zone table works in integer gains, with its
 * edges found by the same value-to-key conversion as its fade length.
 */
#include "dsp/common/Curves.h"

#include "dsp/common/UnitValue.h"

#include <algorithm>
#include <cmath>

float timeFromValue (float x)
{
    return x > 0.5f ? 32.0f * std::pow (x, 5.0f) : 4.0f * x * x;
}

float coefficientForTime (float time, float step)
{
    // Also keeps a zero time out of the division below.
    if (time < 1e-6f)
        return 1.0f;
    return 1.0f - std::exp (-timeConstantsPerTime * step / time);
}

float ratioFromValue (float x)
{
    // 0.5 gives 12 half steps, a ratio of 6; 1 gives 64, a ratio of 32.
    const float steps = x > 0.5f ? std::floor (std::exp (3.378f * x + 0.796f)) : std::floor (24.0f * x);
    return steps * 0.5f;
}

namespace
{
int toKey (float value)
{
    // Normalised values are 0..1; anything else (NaN included) is held inside the table.
    return static_cast<int> (unitValue (value) * 127.9f);
}

// Long fades go below zero, which would wrap in the unsigned type.
std::uint16_t gain (int value)
{
    return static_cast<std::uint16_t> (std::clamp (value, 0, 10000));
}
} // namespace

void buildZoneTable (std::uint16_t table[128], float low, float high, float fade)
{
    const int lowKey = toKey (low);
    // One past the last full key, so the fade starts at `highKey` itself.
    const int highKey = 1 + toKey (high);
    const int steps = 1 + toKey (fade * fade);
    // At least 1, so the division holds; a fade of 0 silences the first key outside.
    const int slope = 10000 / steps;

    if (lowKey <= highKey)
    {
        for (int i = 0; i < 128; ++i)
        {
            if (i < lowKey)
                table[i] = gain (10000 - (lowKey - i) * slope);
            else if (i < highKey)
                table[i] = 10000;
            else
                table[i] = gain (10000 - (i - highKey + 1) * slope);
        }
    }
    else
    {
        for (int i = 0; i < 128; ++i)
        {
            if (i < highKey || i >= lowKey)
                table[i] = 10000;
            else
                table[i] = gain (std::max (10000 - (i - highKey + 1) * slope, 10000 - (lowKey - i) * slope));
        }
    }
}
