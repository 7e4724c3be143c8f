#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Conventions the insert effects share: parameter smoothing, the one-pole law, the silence and tail rule,
// and the guards that keep hostile rates, values and samples out of an effect's state.

// A value that moves linearly toward its target over a block: the per-frame step is chosen at the start of
// `process` and added once per frame.
struct BlockRamp
{
    float value = 0.0f;
    float step = 0.0f;

    void start (float target, int count) noexcept
    {
        const float distance = target - value;
        if (std::abs (distance) > 0.001f)
            step = count <= 1000 ? distance * 0.001f : distance / static_cast<float> (count);
        else
        {
            value = target;
            step = 0.0f;
        }
    }

    void advance() noexcept { value += step; }

    void jumpTo (float target) noexcept
    {
        value = target;
        step = 0.0f;
    }
};

// Coefficient of the one-pole filter y <- y + c * (x - y) for a corner frequency in Hz. The corner is held
// below 0.45 of the rate, where the law still gives a stable filter.
inline float onePoleCoefficient (float frequency, float sampleRate) noexcept
{
    const float n = std::min (frequency / sampleRate, 0.45f);
    return ((n * n - n) * 17.7f + 6.2831855f) * n;
}

// Start of `process`: the silence and tail rule. Returns false when the block is to be left untouched (a
// silent input after the tail ran out); `silent` may be null (not silent).
inline bool enterTail (std::int32_t& tailCounter, std::int32_t rearm, int count, bool* silent) noexcept
{
    if (silent != nullptr && *silent)
    {
        if (tailCounter < 0)
            return false;
        tailCounter -= count;
        *silent = false;
    }
    else
        tailCounter = rearm;
    return true;
}

// End of `process` for a block whose input was silent: output that still sounds re-arms the tail.
inline void rearmWhileSounding (const float* frames, int count, std::int32_t& tailCounter, std::int32_t rearm,
                                bool* silent) noexcept
{
    for (int i = 0; i < count; ++i)
        if (std::abs (frames[2 * i]) + std::abs (frames[2 * i + 1]) > 1.0e-5f)
        {
            tailCounter = rearm;
            if (silent != nullptr)
                *silent = false;
            return;
        }
}

// The rate buffers are sized for: NaN, infinities and rates of 0 or below count as 44100; the rest is held
// between 8 kHz and 768 kHz so that no coefficient divides by zero and no buffer grows without bound.
inline float usableSampleRate (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        return 44100.0f;
    return std::clamp (rate, 8000.0f, 768000.0f);
}

// A normalised parameter value as the working-value laws read it: held inside 0..1, NaN as 0. The stored
// value itself stays as given.
inline float unitValue (float value) noexcept
{
    return value >= 0.0f ? std::min (value, 1.0f) : 0.0f;
}

// An input sample as recursive state may take it: NaN becomes 0, anything beyond +-1e6 (120 dB over full
// scale, infinities included) is held there, so no input can overflow or poison a delay network.
inline float boundedSample (float x) noexcept
{
    if (x >= -1.0e6f)
        return x <= 1.0e6f ? x : 1.0e6f;
    return x < 0.0f ? -1.0e6f : 0.0f;
}
