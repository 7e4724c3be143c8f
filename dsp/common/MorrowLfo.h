#pragma once

#include <cstdint>

// One LFO of the engine (the two global LFOs and every voice's own). A full cycle is two units of
// phase: `half` tells which half of the cycle runs, `phase` the position within it.
struct MorrowLfo
{
    enum Shape : std::int32_t
    {
        sine = 0,
        zero = 1,
        one = 2,
        triangle = 3,
        fallingSaw = 4,
        square = 5,
        randomSteps = 6,
        randomPulse = 7,
        randomRamp = 8,
        randomWalk = 9,
    };

    float phase = 0.0f;
    float value = 0.0f;
    float slope = 0.0f;
    std::int32_t shape = 0;
    std::int32_t half = 0;

    // Starts at position x (0..1 in cycles) with a waveform code (0 and 1 are the constants 0 and 1,
    // 2 the sine, 3 to 9 the other shapes); returns the value.
    float start (float x, int waveform);
    // Moves the phase on by `increment` and returns the new value.
    float advance (float increment);
    // advance() of the sine without working out its value, which follows from the phase and half alone:
    // `value` keeps what it had until the next advance(). Inline: a voice's control update runs it on every
    // tick.
    void moveSinePhase (float increment) noexcept
    {
        phase += increment;
        if (phase >= 1.0f)
        {
            half ^= 1;
            phase -= 1.0f;
        }
    }
};
