#pragma once

#include <algorithm>

// A setting that a filter chain cannot sweep to without being heard on the way (a resonance crossing the
// signal rings it up, all-pass stages swept through the band bend its pitch): a second copy of the chain takes
// the new setting from the first one's state, is kept silent while its own ringing from the changed
// coefficients dies away (the warm-up), and then fades in linearly while the first fades out. Both copies then
// play a steady sound, so the handover neither sweeps nor clicks. Only the audio thread touches it.
class ChainHandover
{
public:
    void setRate (float sampleRate, float warmUpSeconds, float fadeSeconds) noexcept
    {
        warmUpFrames = std::max (1, static_cast<int> (warmUpSeconds * sampleRate));
        step = 1.0f / std::max (1.0f, fadeSeconds * sampleRate);
        reset();
    }

    // A handover begins: the new copy is silent for the warm-up, then fades in.
    void start() noexcept
    {
        warmUpLeft = warmUpFrames;
        gain = 0.0f;
        active = true;
    }

    // No handover (the new copy, if any, is dropped).
    void reset() noexcept
    {
        active = false;
        gain = 0.0f;
    }

    bool isActive() const noexcept { return active; }

    // The new copy's gain for the next frame (the old one's is 1 minus it). `finished` turns true on the frame
    // after which only the new copy plays.
    float next (bool& finished) noexcept
    {
        finished = false;
        if (warmUpLeft > 0)
        {
            --warmUpLeft;
            return 0.0f;
        }
        gain = std::min (1.0f, gain + step);
        if (gain >= 1.0f)
        {
            finished = true;
            active = false;
        }
        return gain;
    }

private:
    int warmUpFrames = 1, warmUpLeft = 0;
    float step = 1.0f, gain = 0.0f;
    bool active = false;
};
