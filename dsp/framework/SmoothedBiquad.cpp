/*
 * Filters two channels in place through one second-order section whose coefficients glide from one
 * design to the next. With smoothing on, design only stores a pending set and counts it; process
 * compares the counts, then ramps all five coefficients from the set in use to the pending one
 * during the calls that follow. Designs that arrive during a ramp wait for its end, and only the
 * latest of them is taken up. prepare resets the states, the counters and the design for a sample
 * rate.
 */
#include "dsp/framework/SmoothedBiquad.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Halden::T4M
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Limits v to lo..hi; a NaN becomes the neutral value.
float limit (float v, float lo, float hi, float neutral)
{
    // std::clamp would hand a NaN through, since both its comparisons fail. The neutral value is
    // returned unclamped, so it must itself lie within lo..hi.
    return std::isnan (v) ? neutral : std::clamp (v, lo, hi);
}
} // namespace

SmoothedBiquad::SmoothedBiquad()
{
    prepare (44100.0f);
    rampCoeff = 0.002026667f;
    smoothingEnabled = true;
}

void SmoothedBiquad::prepare (float rate)
{
    sampleRate = rate >= 32000.0f ? rate : 32000.0f; // a NaN rate counts as 32000 too

    std::fill (std::begin (states), std::end (states), 0.0);
    current = rampStart = rampDelta = pending = Coefficients {};
    active = activeAfterRamp = pendingActive = ramping = false;
    designCounter = appliedCounter = 0;
    rampPosition = 0.0f;
    rampTarget = -0.2f;
    frequency = 0.5f;
    damping = 1.0f;
    gainDb = 0.0f;
    type = none;
    // The position runs from 1 towards -0.2 and is stopped at 0, after ln 6 = 1.79 time constants:
    // 1.79 / 89.376 s is 20 ms, about 884 samples at 44100.
    rampCoeff = 89.37601f / sampleRate;

    // With smoothing off the identity goes straight into current and both counters stay equal, so
    // the next process call starts no ramp.
    smoothingEnabled = false;
    design (0.5f, 1.0f, 0.0f, none, false);
    smoothingEnabled = true;
}

void SmoothedBiquad::design (float newFrequency, float newDamping, float newGainDb, int32_t newType, bool newActive)
{
    newGainDb = limit (newGainDb, -48.0f, 48.0f, 0.0f);
    // Gains within 0.1 dB of zero become exactly 0, which the peak and shelf cases test with ==.
    if (newGainDb > -0.1f && newGainDb < 0.1f)
        newGainDb = 0.0f;

    frequency = limit (newFrequency, 0.0001f, 0.999f, 0.5f);
    damping = limit (newDamping, 0.0004f, 5.0f, 1.0f);
    gainDb = newGainDb;
    type = newType;

    const double theta = frequency * (pi / 2.0);
    const double omega = frequency * pi;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    bool isActive = newActive;

    switch (type)
    {
        case lowPass1:
        case highPass1:
        {
            const double u = (std::cos (theta) - std::sin (theta)) / (std::cos (theta) + std::sin (theta));
            b0 = type == lowPass1 ? (1.0 - u) / 2.0 : (1.0 + u) / 2.0;
            b1 = type == lowPass1 ? b0 : -b0;
            a1 = u;
            break;
        }

        case lowPass2:
        case highPass2:
        {
            const double s = damping * std::sin (omega);
            a2 = (s - 2.0) / (s + 2.0);
            a1 = std::cos (omega) * (1.0 - a2);
            // runSample adds the feedback terms, so 1 - a1 - a2 is the denominator at 0 Hz, and b0
            // + b1 + b2 equals it for unity gain there. Frequency 0.5 and damping 1 give a2 =
            // -1/3, b0 = 1/3, b1 = 2/3.
            b0 = b2 = type == lowPass2 ? (1.0 - a1 - a2) / 4.0 : (1.0 + a1 - a2) / 4.0;
            b1 = type == lowPass2 ? 2.0 * b0 : -2.0 * b0;
            break;
        }

        case peak:
        {
            if (gainDb == 0.0f)
            {
                isActive = false;
                break;
            }

            const double g = std::pow (10.0, gainDb / 20.0);
            const double s = damping * std::sin (theta);
            // A cut has its poles where the opposite boost has its zeros, so the two undo each
            // other. With s = 1/3, g = 2 gives t = -0.5 and g = 0.5 gives t = -0.2.
            const double t = g > 1.0 ? (s - 1.0) / (s + 1.0) : (s - g) / (s + g);
            a2 = t;
            a1 = std::cos (omega) * (1.0 - t);
            const double v = (t + 1.0) / 2.0 * (g - 1.0);
            b0 = 1.0 + v;
            b1 = -a1;
            b2 = -(v + t);
            break;
        }

        case lowShelf:
        case highShelf:
        {
            if (gainDb == 0.0f)
            {
                isActive = false;
                break;
            }

            // A is the square root of the shelf's gain: +12 dB gives A of about 2 and a shelf of
            // about 4.
            const double A = std::pow (10.0, gainDb / 40.0);
            const double C = A - 1.0;
            const double E = A + 1.0;
            const double c = std::cos (omega);
            const double S = std::sqrt (A) * damping * std::sin (omega);
            const double D = C * c;

            if (type == lowShelf)
            {
                const double H = 1.0 / (E + D + S);
                b0 = A * (E - D + S) * H;
                b1 = 2.0 * A * (C - E * c) * H;
                b2 = A * (E - D - S) * H;
                a1 = 2.0 * (E * c + C) * H;
                a2 = -(E + D - S) * H;
            }
            else
            {
                const double H = 1.0 / (E - D + S);
                b0 = A * (E + D + S) * H;
                b1 = -2.0 * A * (C + E * c) * H;
                b2 = A * (E + D - S) * H;
                a1 = 2.0 * (E * c - C) * H;
                a2 = -(E - D - S) * H;
            }
            break;
        }

        default: isActive = false; break;
    }

    if (! isActive)
    {
        // The identity, keeping the poles so that a later ramp stays smooth.
        b0 = 1.0;
        // Numerator and denominator are now equal, so once the states are 0 the output is the
        // input.
        b1 = -a1;
        b2 = -a2;
    }

    pending = { (float) b0, (float) b1, (float) b2, (float) a1, (float) a2 };
    pendingActive = isActive;

    if (smoothingEnabled)
    {
        ++designCounter;
        return;
    }

    // A ramp under way is not stopped here; starting at the new design with a zero delta, its
    // remaining steps all yield that design.
    current = rampStart = pending;
    rampDelta = Coefficients {};
    active = activeAfterRamp = isActive;
}

SmoothedBiquad::Coefficients SmoothedBiquad::interpolate (const Coefficients& start, const Coefficients& delta,
                                                          float position)
{
    return { start.b0 + position * delta.b0, start.b1 + position * delta.b1, start.b2 + position * delta.b2,
             start.a1 + position * delta.a1, start.a2 + position * delta.a2 };
}

void SmoothedBiquad::runSample (double* state, const Coefficients& c, float& sample)
{
    // A non-finite input sample is taken as silence, so it cannot poison the states.
    const double x = std::isfinite (sample) ? (double) sample : 0.0;
    const double y = c.b0 * x + state[0];
    state[0] = c.a1 * y + c.b1 * x + state[1];
    state[1] = c.a2 * y + c.b2 * x;
    sample = (float) y;
}

void SmoothedBiquad::process (float* left, float* right, int count)
{
    if (ramping)
    {
        for (int i = 0; i < count; ++i)
        {
            rampPosition = (rampTarget - rampPosition) * rampCoeff + rampPosition;
            if (rampPosition < 0.0f)
                rampPosition = 0.0f;

            current = interpolate (rampStart, rampDelta, rampPosition);
            runSample (states, current, left[i]);
            runSample (states + 2, current, right[i]);
        }

        // The clamp makes the position exactly 0 and holds it there until the block ends.
        if (rampPosition == 0.0f)
        {
            current = rampStart;
            active = activeAfterRamp;
            ramping = false;
        }
    }
    else
    {
        if (active)
        {
            for (int i = 0; i < count; ++i)
            {
                runSample (states, current, left[i]);
                runSample (states + 2, current, right[i]);
            }
        }

        // Checked after filtering, so this block keeps the old set and the ramp begins with the
        // next call. The delta is old minus new: position 1 is the old set, 0 the new.
        if (designCounter != appliedCounter)
        {
            rampStart = pending;
            rampDelta = { current.b0 - pending.b0, current.b1 - pending.b1, current.b2 - pending.b2,
                          current.a1 - pending.a1, current.a2 - pending.a2 };
            appliedCounter = designCounter;
            activeAfterRamp = pendingActive;
            ramping = true;
            rampPosition = 1.0f;
        }
    }

    flushStates();
}

void SmoothedBiquad::flushStates()
{
    // Tiny states would decay into subnormal numbers, and a non-finite one would never recover.
    for (double& s : states)
        if (! (std::fabs (s) >= 1.0e-15) || ! std::isfinite (s))
            s = 0.0;
}
} // namespace Halden::T4M
