/*
 * Runs an LFO half cycle by half cycle. Starting sets the phase, half, value and slope; each
 * advance then moves the value along the slope until the phase passes 1, where the next half is
 * set up. The sine is instead worked out from its phase on every advance. Random shapes build on
 * the value they last had, so it carries over from half to half and into a new start.
 */
#include "dsp/common/MorrowLfo.h"

#include "dsp/common/ControlRateMath.h"
#include "dsp/common/Random.h"
#include "dsp/common/RarePath.h"

#include <cmath>

namespace
{

// Reflects at the limits instead of clamping: a sum of 1.1 becomes 0.9.
float reflectedRandomTarget (float value)
{
    float t = value + 0.2f * randomBipolar();
    if (t > 1.0f)
        t = 2.0f - t;
    else if (t < -1.0f)
        t = -2.0f - t;
    return t;
}

// Value and slope of the shapes that follow from the phase and half alone.
void startFixedHalf (MorrowLfo& lfo)
{
    // Recomputing the value from the phase drops the rounding gathered by the slope steps. Shapes
    // that set no slope here rely on the caller having zeroed it.
    const bool first = lfo.half == 0;
    switch (lfo.shape)
    {
        case MorrowLfo::zero: lfo.value = 0.0f; break;
        case MorrowLfo::one: lfo.value = 1.0f; break;
        case MorrowLfo::triangle:
            lfo.value = first ? 2.0f * lfo.phase - 1.0f : 1.0f - 2.0f * lfo.phase;
            lfo.slope = first ? 2.0f : -2.0f;
            break;
        case MorrowLfo::fallingSaw:
            lfo.value = first ? 1.0f - lfo.phase : -lfo.phase;
            lfo.slope = -1.0f;
            break;
        case MorrowLfo::square: lfo.value = first ? 1.0f : -1.0f; break;
        default: break;
    }
}

float signedSine (float phase, int half)
{
    const float s = control_math::sineOfHalfCycle (phase);
    return half == 1 ? -s : s;
}
} // namespace

float MorrowLfo::start (float x, int waveform)
{
    // Only codes 0 to 2 are renumbered; the others equal their enum values.
    shape = waveform == 0 ? zero : waveform == 1 ? one : waveform == 2 ? sine : waveform;

    phase = 2.0f * x;
    // A quarter cycle ahead, so that x = 0 starts the triangle at 0 and rising.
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
        case zero:
        case one:
        case triangle:
        case fallingSaw:
        case square: startFixedHalf (*this); break;
        // Keeps the value from before the start.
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
    if (shape == sine)
    {
        moveSinePhase (increment);
        // Kept in `value` as for every other shape: the global LFOs are read from there.
        value = signedSine (phase, half);
        return value;
    }

    phase += increment;
    value += increment * slope;
    if (phase < 1.0f)
        return value;

    // Once per half cycle: the start of the next half stays out of the lines of the steps in between.
    rare_path::taken();
    // Steps, squares and constants must not inherit the slope of an earlier half.
    slope = 0.0f;
    half ^= 1;
    // Keeps the overshoot, so the timing does not drift. Only one half is crossed per call, so the
    // increment must not exceed 1.
    phase -= 1.0f;

    switch (shape)
    {
        case zero:
        case one:
        case triangle:
        case fallingSaw:
        case square: startFixedHalf (*this); break;
        case randomSteps:
            value += 0.5f + randomUnipolar();
            // Wraps round the range: 0.8 + 0.5 + 0.4 = 1.7 becomes -0.3.
            if (value > 1.0f)
                value -= 2.0f;
            break;
        case randomPulse: value = half == 1 ? -1.0f : randomUnipolar(); break;
        // The slope is per unit of phase, so the drawn target is reached as this half ends.
        case randomRamp: slope = randomBipolar() - value; break;
        case randomWalk: slope = reflectedRandomTarget (value) - value; break;
        default: break;
    }
    return value;
}
