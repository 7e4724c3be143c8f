#pragma once

#include <algorithm>

// A read point of a ring (a delay in frames behind the writer) that moves to a new delay by cross-fading from
// what the old delay reads to what the new one reads over a few milliseconds, so that moving it does not click.
// A move that comes while a fade runs waits for its end. Only the audio thread touches it.
struct ReadPointFade
{
    int delay = 0; // where it reads now
    int previous = 0; // where it read before the latest move, while the fade runs
    int remaining = 0;
    int length = 220;
    float step = 1.0f / 220.0f;

    void setRate (float sampleRate, float seconds = 0.005f) noexcept
    {
        length = std::max (1, static_cast<int> (seconds * sampleRate));
        step = 1.0f / static_cast<float> (length);
        remaining = 0;
    }

    // At a block start: takes `target` at once when the block settles, else starts a fade toward it.
    void follow (int target, bool settleNow) noexcept
    {
        if (settleNow)
        {
            delay = previous = target;
            remaining = 0;
        }
        else if (remaining == 0 && target != delay)
        {
            previous = delay;
            delay = target;
            remaining = length;
        }
    }

    bool isFading() const noexcept { return remaining > 0; }

    // The share of the read at the previous delay in this frame's output (0 once the fade has ended).
    float nextPreviousShare() noexcept { return remaining > 0 ? static_cast<float> (--remaining) * step : 0.0f; }
};
