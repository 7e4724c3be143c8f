#pragma once

#include <algorithm>

// The master level as the output hears it: a new target is reached in a straight line within a fixed
// glide time (short enough that a host's level automation acts at once, long enough not to click), and
// held exactly from then on. Audio side only.
class LevelGlide
{
public:
    static constexpr float glideSeconds = 0.01f;

    void setSampleRate (float sampleRate) noexcept
    {
        glideFrames = std::max (1, static_cast<int> (sampleRate * glideSeconds + 0.5f));
    }

    // Stands at `value` at once (a new rate, an idle engine).
    void jumpTo (float value) noexcept
    {
        level = target = value;
        framesLeft = 0;
    }

    // Before a span of frames: a target that moved starts a new glide from where the level stands.
    void follow (float newTarget) noexcept
    {
        if (newTarget == target)
            return;
        target = newTarget;
        framesLeft = glideFrames;
        step = (target - level) / static_cast<float> (framesLeft);
    }

    // The level of the next frame.
    float next() noexcept
    {
        if (framesLeft > 0 && --framesLeft > 0)
            level += step;
        else
            level = target;
        return level;
    }

    float current() const noexcept { return level; }
    int glideLength() const noexcept { return glideFrames; }

private:
    float level = 0.0f, target = 0.0f, step = 0.0f;
    int framesLeft = 0;
    int glideFrames = 441;
};
