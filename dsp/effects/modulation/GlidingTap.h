#pragma once

#include <cmath>
#include <cstddef>

// A fractional read position on a delay line whose writer moves down by one frame per sample. At each
// control step the tap is aimed at a target delay: its slope is chosen so that the delay reaches the target
// at the end of the step (growing by at most one frame per frame: the tap then stands still in the line,
// shrinking by any amount). After each read the tap advances by its slope.
//
// `stride` is the number of line entries per frame (2 for a line that interleaves both channels); `entries`
// is the line's size in entries, not counting the guard entries after it that let interpolation read across
// the wrap.
struct GlidingTap
{
    int index = 0;
    float fraction = 0.0f;
    float slope = 0.0f;

    void reset (int startIndex = 0) noexcept
    {
        index = startIndex;
        fraction = 0.0f;
        slope = 0.0f;
    }

    // The tap's delay behind the writer at `writeIndex`, in frames.
    float delay (int writeIndex, int entries, int stride = 1) const noexcept
    {
        int distance = index - writeIndex;
        if (distance < 0)
            distance += entries;
        return static_cast<float> (distance / stride) + fraction;
    }

    // Aims the tap at `target` frames of delay, reached after `steps` frames. The target is held inside the
    // line (one frame to the frame before the last), so that the tap never overtakes the writer or falls off
    // the line whatever it is given; a slope no number gives stands the tap still. With `most` the tap reads at
    // most that fraction faster or slower than the line is written (it then reaches its target in later steps).
    void aim (float target, int writeIndex, int entries, int steps, int stride = 1, float most = 1.0f) noexcept
    {
        const float longest = static_cast<float> (entries / stride - 2);
        if (! (target >= 1.0f))
            target = 1.0f;
        if (target > longest)
            target = longest;
        float s = (target - delay (writeIndex, entries, stride)) / static_cast<float> (steps);
        s = s > most ? most : (s < -most ? -most : s);
        s -= 1.0f;
        slope = s > 0.0f ? 0.0f : (std::isfinite (s) ? s : -1.0f);
    }

    // Puts the tap at `target` frames of delay at once, standing still (held inside the line as `aim` holds it).
    void placeAt (float target, int writeIndex, int entries, int stride = 1) noexcept
    {
        const float longest = static_cast<float> (entries / stride - 2);
        target = target >= 1.0f ? (target > longest ? longest : target) : 1.0f;
        const int whole = static_cast<int> (target);
        index = writeIndex + whole * stride;
        if (index >= entries)
            index -= entries;
        fraction = target - static_cast<float> (whole);
        slope = -1.0f;
    }

    // Linear interpolation between the tap's entry and the entry one frame further on (`offset` picks the
    // channel within a frame of an interleaved line).
    float read (const float* line, int stride = 1, int offset = 0) const noexcept
    {
        const float* p = line + index + offset;
        return p[0] + (p[stride] - p[0]) * fraction;
    }

    void advance (int entries, int stride = 1) noexcept
    {
        fraction += slope;
        while (fraction < 0.0f)
        {
            fraction += 1.0f;
            index -= stride;
            if (index < 0)
                index += entries;
        }
    }
};

// Moves `value` toward `target` by at most `most`: how the delays the taps aim at follow a parameter step at a
// bounded speed, so that no step makes a tap race through the line.
inline float approachBy (float value, float target, float most) noexcept
{
    return target > value + most ? value + most : (target < value - most ? value - most : target);
}

// The pre-delay and depth a sweep spans, following their settings at a bounded speed (`most` frames of delay
// per control step), so that a step of either moves the taps no faster than they may read.
struct SweepSpan
{
    float preDelay = 0.0f;
    float depth = 0.0f;

    void follow (float preDelayTarget, float depthTarget, float most) noexcept
    {
        preDelay = approachBy (preDelay, preDelayTarget, most);
        depth = approachBy (depth, depthTarget, most);
    }

    void settle (float preDelayTarget, float depthTarget) noexcept
    {
        preDelay = preDelayTarget;
        depth = depthTarget;
    }
};
