#include "engine/core/MasterMix.h"

#include <cmath>

PanLawGains masterPanLaw (float p, float gain) noexcept
{
    const float e = 0.83f * (p - p * p);
    return { (1.0f - p + e) * gain, (e + p) * gain };
}

float writeMasterOutput (const float* mix, int n, float level, float target, float coefficient, float* left,
                         float* right, int offset) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        level += (target - level) * coefficient;
        if (left != nullptr)
            left[offset + j] = level * mix[2 * j];
        if (right != nullptr)
            right[offset + j] = level * mix[2 * j + 1];
    }
    if (std::fabs (target - level) < 1e-6f)
        level = target;
    return level;
}
