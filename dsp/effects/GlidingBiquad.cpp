/*
 * Designs second-order filters and moves running ones to the result. designBiquad computes a
 * normalised coefficient set and hands it to setTargets, which either jumps there or raises the
 * gliding flag. While that flag is up, each sample first takes one glide step. The design function
 * touches no filter state, so it can be called alone.
 */
#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/EffectConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float glideRate = 0.01f;
// Within this distance of every target the glide ends by taking the targets themselves.
constexpr float settled = 1.0e-5f;
} // namespace

void GlidingBiquad::setTargets (const Coefficients& c, bool snap) noexcept
{
    target = c;
    if (snap)
    {
        current = c;
        // Past outputs made under the old coefficients would otherwise ring on through the new
        // ones.
        clearState();
        gliding = 0;
    }
    else
    {
        // Raised even for unchanged targets: the next glide step then finds no distance left and
        // lowers it.
        gliding = 1;
    }
}

void GlidingBiquad::glide() noexcept
{
    current.b0 += (target.b0 - current.b0) * glideRate;
    current.b1 += (target.b1 - current.b1) * glideRate;
    current.b2 += (target.b2 - current.b2) * glideRate;
    current.a1 += (target.a1 - current.a1) * glideRate;
    current.a2 += (target.a2 - current.a2) * glideRate;

    // All five must be close at once, so the slowest decides: a coefficient going from 1 to 0
    // takes about 1150 samples.
    if (std::fabs (target.b0 - current.b0) < settled && std::fabs (target.b1 - current.b1) < settled
        && std::fabs (target.b2 - current.b2) < settled && std::fabs (target.a1 - current.a1) < settled
        && std::fabs (target.a2 - current.a2) < settled)
    {
        current = target;
        gliding = 0;
    }
}

// The negated tests also catch NaN, which fails every comparison.
GlidingBiquad::Coefficients biquadCoefficients (float f, float gain, float q, float k, float rate, int type) noexcept
{
    // Degenerate designs (no rate, no Q, a gain that is not positive, NaN) give a pass-through filter.
    if (! (rate > 0.0f) || ! (q > 0.0f) || ! (gain > 0.0f) || ! std::isfinite (f) || ! std::isfinite (k))
        return { k == k ? k : 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };

    // At 48 kHz the limits are 2.4 Hz and 23520 Hz.
    const float w0 = twoPi * std::clamp (f, lowestBiquadShare * rate, highestBiquadShare * rate) / rate;
    const float cosW = std::cos (w0);
    const float sinW = std::sin (w0);
    // For a gain of 4, A is 2; at the peak's centre alpha * A over alpha / A gives 4 again.
    const float A = std::sqrt (gain);
    const float alpha = sinW / (2.0f * q);

    float b0, b1, b2, a0, a1, a2;
    switch (type)
    {
        case GlidingBiquad::peaking:
            b0 = 1.0f + alpha * A;
            b1 = -2.0f * cosW;
            b2 = 1.0f - alpha * A;
            a0 = 1.0f + alpha / A;
            a1 = -2.0f * cosW;
            a2 = 1.0f - alpha / A;
            break;

        case GlidingBiquad::lowShelf:
        {
            const float s = std::sqrt (A) * sinW / q; // 2 sqrt(A) alpha
            b0 = A * ((A + 1.0f) - (A - 1.0f) * cosW + s);
            b1 = 2.0f * A * ((A - 1.0f) - (A + 1.0f) * cosW);
            b2 = A * ((A + 1.0f) - (A - 1.0f) * cosW - s);
            a0 = (A + 1.0f) + (A - 1.0f) * cosW + s;
            a1 = -2.0f * ((A - 1.0f) + (A + 1.0f) * cosW);
            a2 = (A + 1.0f) + (A - 1.0f) * cosW - s;
            break;
        }

        // The low shelf mirrored: cosW changes sign throughout, and b1 and a1 are negated.
        case GlidingBiquad::highShelf:
        {
            const float s = std::sqrt (A) * sinW / q;
            b0 = A * ((A + 1.0f) + (A - 1.0f) * cosW + s);
            b1 = -2.0f * A * ((A - 1.0f) + (A + 1.0f) * cosW);
            b2 = A * ((A + 1.0f) + (A - 1.0f) * cosW - s);
            a0 = (A + 1.0f) - (A - 1.0f) * cosW + s;
            a1 = 2.0f * ((A - 1.0f) - (A + 1.0f) * cosW);
            a2 = (A + 1.0f) - (A - 1.0f) * cosW - s;
            break;
        }

        // The passes use gain only in the validity test above.
        case GlidingBiquad::lowPass:
            b0 = (1.0f - cosW) * 0.5f;
            b1 = 1.0f - cosW;
            b2 = (1.0f - cosW) * 0.5f;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW;
            a2 = 1.0f - alpha;
            break;

        // The numerator sums to zero, which blocks a constant input.
        default: // high-pass
            b0 = (1.0f + cosW) * 0.5f;
            b1 = -(1.0f + cosW);
            b2 = (1.0f + cosW) * 0.5f;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW;
            a2 = 1.0f - alpha;
            break;
    }

    // Leaving k out of a1 and a2 keeps the poles independent of the output gain.
    return { b0 / a0 * k, b1 / a0 * k, b2 / a0 * k, a1 / a0, a2 / a0 };
}

void designBiquad (GlidingBiquad& filter, float f, float gain, float q, float k, float rate, bool snap, int type) noexcept
{
    filter.setTargets (biquadCoefficients (f, gain, q, k, rate, type), snap);
}
