#pragma once

// A working value that follows its target in a straight line over a fixed number of frames, so that a
// parameter step changes a gain or a filter without a click. The glide ends on the target exactly.
// Only the audio thread touches it: `process` hands it the latest target at the start of each block.
class ParameterGlide
{
public:
    // `seconds` (about 5 ms unless told) at the given rate (at least one frame).
    void setRate (float sampleRate, float seconds = 0.005f) noexcept
    {
        const float frames = seconds * sampleRate;
        length = frames > 1.0f ? static_cast<int> (frames) : 1;
    }

    // Starts a glide when the target differs from the one in hand.
    void moveTo (float newTarget) noexcept
    {
        if (newTarget == target)
            return;
        target = newTarget;
        remaining = length;
        step = (target - value) / static_cast<float> (length);
    }

    // Takes the target at once.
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

private:
    float value = 0.0f, target = 0.0f, step = 0.0f;
    int remaining = 0;
    int length = 220;
};
