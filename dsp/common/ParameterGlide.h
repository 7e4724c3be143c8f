#pragma once

#include <algorithm>

// A working value that follows its target in a straight line over a fixed number of frames, so that a
// parameter step changes a gain or a filter without a click. The glide ends on the target exactly and holds
// it from then on. Only the audio thread touches it: its owner hands it the latest target at the start of
// each block.
class ParameterGlide
{
public:
    // `seconds` (about 5 ms unless told) at the given rate, in whole frames (at least one).
    void setRate (float sampleRate, float seconds = 0.005f) noexcept
    {
        const float frames = seconds * sampleRate;
        setLength (frames > 1.0f ? static_cast<int> (frames) : 1);
    }

    // The frames a glide takes from now on (at least one); a glide under way keeps its step.
    void setLength (int frames) noexcept { length = std::max (1, frames); }

    // Starts a glide from where the value stands when the target differs from the one in hand.
    void moveTo (float newTarget) noexcept
    {
        if (newTarget == target)
            return;
        target = newTarget;
        remaining = length;
        step = (target - value) / static_cast<float> (length);
    }

    // Takes the target at once (a new rate, an idle owner).
    void jumpTo (float newTarget) noexcept
    {
        value = target = newTarget;
        remaining = 0;
        step = 0.0f;
    }

    // The value for the next frame.
    float next() noexcept
    {
        if (remaining > 0)
            value = --remaining == 0 ? target : value + step;
        return value;
    }

    float current() const noexcept { return value; }
    float getTarget() const noexcept { return target; }
    bool isGliding() const noexcept { return remaining > 0; }
    int getLength() const noexcept { return length; }

private:
    float value = 0.0f, target = 0.0f, step = 0.0f;
    int remaining = 0;
    int length = 220;
};
