/*
 * Shapes one sample at a time without state, by computing five candidate curves and picking one by
 * range.
 */
#include "dsp/modules/ShapingCurves.h"

float asymmetricSoftClip (float v)
{
    if (v > -1.0e-16f && v < 1.0e-16f)
        v = 0.0f;
    const float candidates[5] = {
        v,
        2.8748124f * v + (-1.249875f) * v * v - 0.70305467f,
        0.0001f * v + 0.95f,
        2.083225f * v - (-0.83325005f) * v * v - (-0.35204816f),
        0.0001f * v - 0.95f,
    };
    // The comparisons add up to the index: 1.0 gives 1, 1.2 gives 1 + 1 = 2, -1.0 gives 3 and -1.3
    // gives 3 + 1 = 4.
    const int index = (v > 1.15f ? 1 : 0) + (v < -0.65f ? 3 : 0) + (v < -1.25f ? 1 : 0) + (v > 0.75f ? 1 : 0);
    return candidates[index];
}
