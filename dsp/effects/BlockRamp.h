#pragma once

#include <cmath>

// A value that moves linearly toward its target within a block: at the start of a block of `count`
// frames it takes a per-frame step of 0.1 % of the distance (blocks up to 1000 frames) or the distance
// spread over the block (longer blocks). Within 0.001 of the target it covers the rest over the block
// (a jump of that size would click on a loud signal) and then takes the target itself.
struct BlockRamp
{
    float value = 0.0f;
    float target = 0.0f;
    float step = 0.0f;

    void beginBlock (int count) noexcept
    {
        const float distance = target - value;
        const bool stretchCovered = finishing;
        finishing = false;
        if (std::fabs (distance) > 0.001f)
        {
            step = count <= 1000 ? distance * 0.001f : distance / static_cast<float> (count);
        }
        else if (std::fabs (distance) > lastStretch && count > 0
                 && ! (stretchCovered && std::fabs (distance) <= roundingLeft * (1.0f + std::fabs (target))))
        {
            step = distance / static_cast<float> (count);
            finishing = true;
        }
        else
        {
            // Also what the sum of the last stretch's steps leaves by rounding: a step that small may no longer
            // move the value at all, and the ramp would never end.
            value = target;
            step = 0.0f;
        }
    }

    void advance() noexcept { value += step; }

    // Below this distance the value takes its target at once.
    static constexpr float lastStretch = 1.0e-6f;
    // What rounding may leave of the last stretch, relative to the target.
    static constexpr float roundingLeft = 1.0e-4f;
    bool finishing = false; // the last stretch was spread over the block just begun

    void snap() noexcept
    {
        value = target;
        step = 0.0f;
        finishing = false;
    }

    void reset() noexcept
    {
        value = target = step = 0.0f;
        finishing = false;
    }
};

// Sets the ramp's target and jumps there (state resets).
inline void settle (BlockRamp& ramp, float target) noexcept
{
    ramp.target = target;
    ramp.snap();
}

// Sets the ramp's target and chooses its step for a block of `count` frames.
inline void toward (BlockRamp& ramp, float target, int count) noexcept
{
    ramp.target = target;
    ramp.beginBlock (count);
}
