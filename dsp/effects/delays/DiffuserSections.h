#pragma once

#include "dsp/effects/ReadPointFade.h"

#include <array>
#include <vector>

// A chain of the Diffuser Delay: four all-pass sections of gain 0.5 whose lengths follow the shorter tap and
// Diffusion. Each section reads its input and its output as they were a length ago (y = x[-a] - 0.5 x +
// 0.5 y[-a]); the signals between the sections keep rings of their own, so a change of lengths moves each
// section's reads by a short cross-fade and everything it reads stays what it was: nothing jumps, and the
// sections' memories do not ring up. Only the audio thread touches it once prepared.
class DiffuserSections
{
public:
    static constexpr int count = 4;
    using Lengths = std::array<int, count>;

    // The section lengths for a Diffusion value and the shorter tap (in frames): 0.4 q^2 of the tap, spread
    // in fixed proportions, at least one frame each.
    static Lengths lengthsFor (float diffusion, int shorterTap) noexcept;
    static int totalOf (const Lengths& lengths) noexcept;

    // Rings long enough for every length a tap of at most `longestTap` frames asks for (allocates; not on the
    // audio thread). Clears the sections.
    void prepare (int longestTap, float sampleRate);

    // At a block start: takes `target` at once when the block settles, else starts moving toward it.
    void follow (const Lengths& target, bool settleNow) noexcept;

    // One sample through the four sections.
    float process (float x) noexcept;

private:
    // The chain's input and each section's output, kept as far back as a section reads it.
    struct Signal
    {
        std::vector<float> ring;
        int write = 0; // where the current sample goes; older ones follow upward

        float at (int delay) const noexcept;
        void push (float x) noexcept;
    };

    std::array<Signal, count + 1> signals;
    std::array<ReadPointFade, count> reads;
};
