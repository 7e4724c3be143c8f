/*
 * Computes the pan gains and writes the interleaved mix to separate host channels under the
 * gliding level.
 */
#include "engine/core/MasterMix.h"

#include "engine/core/LevelGlide.h"

#include <cmath>

PanLawGains masterPanLaw (float p, float gain) noexcept
{
    const float e = 0.83f * (p - p * p);
    return { (1.0f - p + e) * gain, (e + p) * gain };
}

void writeMasterOutput (const float* mix, int n, LevelGlide& level, float* left, float* right, int offset) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        // Advanced once per frame, even with both channels null, so the glide keeps time.
        const float g = level.next();
        if (left != nullptr)
            left[offset + j] = g * mix[2 * j];
        if (right != nullptr)
            right[offset + j] = g * mix[2 * j + 1];
    }
}
