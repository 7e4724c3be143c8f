/*
 * Maps values to positions and back in two straight pieces that join at `centre`.
 */
#include "ui/widgets/HandleValueMapper.h"

float RecentreHandleValueMapper::valueToPosition (float v, float lo, float hi)
{
    const auto c = centre.get();
    // With centre 0.3, lo 0 and hi 1, the value 0.75 gives 0.3 + 0.7 * 0.25 * 2 = 0.65.
    if (v >= 0.5f)
        return c + (hi - c) * (v - 0.5f) * 2.0f;
    return lo + (c - lo) * v * 2.0f;
}

float RecentreHandleValueMapper::positionToValue (float p, float lo, float hi)
{
    const auto c = centre.get();
    if (p >= c)
        return hi == c ? 0.5f : 0.5f + (p - c) * (0.5f / (hi - c));
    return c == lo ? 0.0f : p * 0.5f / (c - lo);
}
