#pragma once

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

// The level the dynamics effects follow: what a frame offers it (the stereo-linked peak), how an envelope
// follows it (one pole each way, or an instant rise and a decay), and the envelope kept from block to block,
// restarted from silence when a non-finite or runaway value took it over and dropped to zero below hearing.
struct LevelDetector
{
    float envelope = 0.0f;

    // The larger magnitude of a frame's two channels: both channels are held by the louder one.
    static float linkedPeak (float left, float right) noexcept
    {
        return std::max (std::fabs (left), std::fabs (right));
    }

    // One pole toward `x`: `attack` of the way while the level rises above the envelope, `release` otherwise.
    static float follow (float envelopeNow, float x, float attack, float release) noexcept
    {
        return envelopeNow + (x - envelopeNow) * (x > envelopeNow ? attack : release);
    }

    // Up to a louder `x` at once, otherwise down by the factor `decay` per frame.
    static float holdPeak (float envelopeNow, float x, float decay) noexcept
    {
        return x > envelopeNow ? x : envelopeNow * decay;
    }

    // The envelope a block starts from.
    float begin() const noexcept { return recoveredState (envelope); }

    // Keeps the envelope a block ended on; below `floor` it is silence.
    void end (float envelopeNow, float floor = 1.0e-20f) noexcept
    {
        envelope = envelopeNow < floor ? 0.0f : envelopeNow;
    }

    void reset() noexcept { envelope = 0.0f; }
};

// A block of `count` interleaved stereo frames through a gain computer: `gainOf (l, r)` sees each frame's input
// held within the bounds of `boundedInput`, and both channels leave scaled by the gain it returns.
template <typename Gain>
void applyLinkedGain (float* frames, int count, Gain&& gainOf)
{
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float r = boundedInput (frame[1]);
        const float g = gainOf (l, r);
        frame[0] = g * l;
        frame[1] = g * r;
    }
}
