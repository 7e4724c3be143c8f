/*
 * Defines the shared smoothing coefficients, the conversion from stored integers to working
 * values, a saturating float conversion and the entry points for modules with nothing to do.
 */
#include "catalogue/modules/EffectModule.h"

#include <cmath>

std::atomic<float> moduleSmoothingCoefficient { 0.0f };
std::atomic<float> distortionSmoothingCoefficient { 0.0f };
std::atomic<float> delaySmoothingCoefficient { 0.0f };

float mapModuleParameterValue (std::int32_t type, std::int32_t value, float minimum, float maximum, float scale,
                               float modulation)
{
    if (! std::isfinite (modulation))
        modulation = 0.0f;
    // Value 50 in 0 to 100 with modulation 0.5 gives 75, which type 2 at scale 1 returns as 0.75.
    float v = static_cast<float> (value) + ((maximum - minimum) * modulation) * 0.5f;
    v = maximum < v ? maximum : v;
    v = v < minimum ? minimum : v;
    v = v * scale;

    switch (type & ~0x8000)
    {
        case 0: return 0.0f;
        case 2:
        case 3:
        case 12: return v * 0.01f;
        case 4: return (v * 44100.0f) * 0.001f;
        case 6: return static_cast<float> (std::pow (10.0, static_cast<double> (v / 20.0f))) - 1.0f;
        case 11: return v * (1.0f / 65535.0f);
        case 13: return static_cast<float> (std::pow (10.0, static_cast<double> (v / 20.0f)));
        default: return v;
    }
}

std::int32_t truncateToInt32 (float value)
{
    // NaN is unequal to itself; it must leave here, as casting it to an integer is undefined.
    if (! (value == value))
        return 0;
    // The limit is 2^31 because float cannot hold 2147483647 exactly.
    if (value >= 2147483648.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t> (value);
}

void doNothing (void*) {}

std::int32_t returnZero (void*)
{
    return 0;
}

void* returnArgument (void* state)
{
    return state;
}
