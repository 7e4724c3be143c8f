/*
 * Runs a low-frequency oscillator in half cycles: phase goes from 0 to 1 within one, and `half`
 * tells which is playing. start() sets the state from a position in the cycle, and advance() adds
 * an increment counted in half cycles, so 0.01 takes 200 calls per cycle. Except for the sine,
 * value follows slope until phase wraps, where the shape chooses anew.
 */
#include "engine/helpers/MorrowLfo.h"

#include "engine/helpers/Random.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979f;

float reflectedRandomTarget (float value)
{
    float t = value + 0.2f * randomBipolar();
    // Folds the overshoot back inside: 0.95 plus 0.1 is 1.05, which becomes 0.95.
    if (t > 1.0f)
        t = 2.0f - t;
    else if (t < -1.0f)
        t = -2.0f - t;
    return t;
}

float signedSine (float phase, int half)
{
    const float s = std::sin (pi * phase);
    return half == 1 ? -s : s;
}
} // namespace

float MorrowLfo::start (float x, int waveform)
{
    shape = waveform == 0 ? zero : waveform == 1 ? one : waveform == 2 ? sine : waveform;

    phase = 2.0f * x;
    // Shifted by a quarter cycle, so x = 0 starts at phase 0.5 with value 0, rising, and not at
    // -1.
    if (shape == triangle)
        phase = std::fmod (2.0f * x + 0.5f, 2.0f);
    half = 0;
    if (phase >= 1.0f)
    {
        half = 1;
        phase -= 1.0f;
    }
    slope = 0.0f;

    switch (shape)
    {
        case sine: value = signedSine (phase, half); break;
        case zero: value = 0.0f; break;
        case one: value = 1.0f; break;
        case triangle:
            value = half == 0 ? 2.0f * phase - 1.0f : 1.0f - 2.0f * phase;
            slope = half == 0 ? 2.0f : -2.0f;
            break;
        case fallingSaw:
            value = half == 0 ? 1.0f - phase : -phase;
            slope = -1.0f;
            break;
        case square: value = half == 0 ? 1.0f : -1.0f; break;
        case randomSteps: break;
        case randomPulse:
            if (half == 1)
                value = -1.0f;
            break;
        case randomRamp: slope = randomBipolar() - value; break;
        case randomWalk: slope = reflectedRandomTarget (value) - value; break;
        default: break;
    }
    return value;
}

float MorrowLfo::advance (float increment)
{
    phase += increment;

    if (shape == sine)
    {
        if (phase >= 1.0f)
        {
            half ^= 1;
            phase -= 1.0f;
        }
        return signedSine (phase, half);
    }

    value += increment * slope;
    if (phase < 1.0f)
        return value;

    slope = 0.0f;
    half ^= 1;
    // Only one wrap is handled per call, so the increment must not exceed 1.
    phase -= 1.0f;

    switch (shape)
    {
        case zero: value = 0.0f; break;
        case one: value = 1.0f; break;
        case triangle:
            slope = half == 0 ? 2.0f : -2.0f;
            value = half == 0 ? 2.0f * phase - 1.0f : 1.0f - 2.0f * phase;
            break;
        case fallingSaw:
            value = half == 0 ? 1.0f - phase : -phase;
            slope = -1.0f;
            break;
        case square: value = half == 0 ? 1.0f : -1.0f; break;
        case randomSteps:
            // With a random value from 0 to 1, neighbouring steps differ by at least 0.5: 0.4 +
            // 0.5 + 0.3 is 1.2, which wraps to -0.8.
            value += 0.5f + randomUnipolar();
            if (value > 1.0f)
                value -= 2.0f;
            break;
        case randomPulse: value = half == 1 ? -1.0f : randomUnipolar(); break;
        // The slope covers the distance to the target in one half cycle, starting from the value
        // just reached, so the ramp never jumps.
        case randomRamp: slope = randomBipolar() - value; break;
        case randomWalk: slope = reflectedRandomTarget (value) - value; break;
        default: break;
    }
    return value;
}
