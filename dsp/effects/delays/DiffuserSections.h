#pragma once

#include "platform/UnforkedPages.h"

#include <array>
#include <vector>

// A chain of the Diffuser Delay: four all-pass sections of gain 0.5 whose lengths follow the shorter tap and
// Diffusion. Each section reads its input and its output as they were a length ago (y = x[-a] - 0.5 x +
// 0.5 y[-a]). An all-pass section remembers its own output, so moving its reads to a new length leaves that
// memory out of step with the new length and the sections ring up (by up to 9 dB for about a tenth of a second).
// A change of lengths therefore starts a second chain at the new lengths beside the one playing (its input
// rising from silence, its own memories empty) and cross-fades from the old chain's output to the new one's;
// the old chain then rests. Each chain keeps its own input: the old one goes on hearing what it heard before
// the change (the tap as it was), since a tone whose phase moved under its remembered output rings it up as
// well. Only the audio thread touches it once prepared.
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

    // At a block start: takes `target` at once when the block settles, else starts the cross-fade to a chain
    // at `target` (a change that comes while one runs waits for its end).
    void follow (const Lengths& target, bool settleNow) noexcept;

    // Whether a cross-fade from an old chain runs (the old chain then takes its own input, see process).
    bool isHandingOver() const noexcept { return fadeRemaining > 0; }

    // One sample through the four sections: `x` into the chain heard, and `xBefore` into the chain fading out
    // while a cross-fade runs.
    float process (float x, float xBefore) noexcept;
    float process (float x) noexcept { return process (x, x); }

private:
    // A signal kept as far back as a section reads it.
    struct Signal
    {
        vantor::platform::UnforkedVector<float> ring;
        int write = 0; // where the latest sample is; older ones follow upward

        float at (int delay) const noexcept;
        void push (float x) noexcept;
    };

    // Four sections at fixed lengths, each section's output kept for the section itself and the next one.
    struct Chain
    {
        std::array<Signal, count> outputs;
        Lengths lengths {};
        int age = 0; // frames this chain has run since it started empty
        int risenAge = 0; // from this age on its input has risen and every section reads what it wrote

        // One sample through the chain, whose input rises over `riseFrames` from its start.
        float process (const Signal& input, float x, int riseFrames) noexcept;
        // Starts empty at new lengths, its input rising over `riseFrames`.
        void start (const Lengths& newLengths, int riseFrames) noexcept;
        // Takes new lengths with its memories as they are, as if it had always played them.
        void settleAt (const Lengths& newLengths) noexcept;
    };

    Lengths fit (const Lengths& target) const noexcept;

    std::array<Signal, 2> inputs; // each chain's input
    std::array<Chain, 2> chains;
    int playing = 0; // the chain heard once a cross-fade ends
    int fadeRemaining = 0, fadeLength = 1, riseLength = 1;
    float fadeStep = 1.0f;
};
