/*
 * Computes one modulation slot per call: it reads a source value, applies the function chosen by
 * the slot's kind, and works the result into a destination cell. Most kinds only set the output,
 * which the end of process() multiplies by the depth and adds to the destination; the amplitude
 * controller and expression kinds multiply the destination instead. State and output persist
 * between calls, and what the state means depends on the kind: a phase, a countdown, a target, a
 * scale or the previous source.
 */
#include "dsp/common/MorrowModulationSlot.h"

#include "dsp/common/ModulationSlotKind.h"
#include "dsp/common/Random.h"

#include <algorithm>
#include <cmath>

// Points all three pointers at one cell, which must outlive their use here. The kind and depth are
// left alone, so processing afterwards still runs the old kind on that cell.
void MorrowModulationSlot::reset (float* cell)
{
    source = cell;
    secondSource = cell;
    destination = cell;
    amount = 0.0f;
    output = 0.0f;
    state = 0.0f;
}

namespace
{
using K = ModulationSlotKind;

// The kind families. Each is a template over the kind, so that the one switch in process() reaches the
// code of its kind directly. `a` is the source, `q` the amount, `s` the state, `o` the output.

// Arithmetic on the source and the amount.
template <K kind>
float arithmetic (float a, float q)
{
    // The one-sided clips subtract the limit, so the clipped part rests at 0 instead of at the
    // limit: with q = -0.25, a source of 0.5 gives 0 and -0.5 gives -0.25. The rectifiers mirror
    // the source at q: with q = 0.5, 0.8 comes out as 0.2.
    if constexpr (kind == K::add)
        return a + q;
    else if constexpr (kind == K::multiply)
        return a * q;
    else if constexpr (kind == K::drive)
        return std::clamp (a * q, -1.0f, 1.0f);
    else if constexpr (kind == K::clipPositive)
        return std::min (q, a);
    else if constexpr (kind == K::clipNegative)
        return std::max (q, a);
    else if constexpr (kind == K::clipPositiveOneSided)
        return std::min (0.0f, a - q);
    else if constexpr (kind == K::clipNegativeOneSided)
        return std::max (0.0f, a - q);
    else if constexpr (kind == K::rectifyPositive)
        return a > q ? 2.0f * q - a : a;
    else if constexpr (kind == K::rectifyNegative)
        return a < q ? 2.0f * q - a : a;
    else if constexpr (kind == K::switchAbove)
        return a > q ? 1.0f : 0.0f;
    else
    {
        // The last branch takes whatever kind is left, so the assertion turns a kind wrongly sent
        // here into a compile error. The other families do the same.
        static_assert (kind == K::crossfade);
        // Zero where the source equals the amount and falling on both sides: a distance of 0.5
        // gives -2.
        return -8.0f * (a - q) * (a - q);
    }
}

// Curves, functions and quantisers of the source (the quantisers scale by the state).
template <K kind>
float function (float a, float q, float s)
{
    // The curve leaves -1, 0 and 1 in place and bends what lies between: a = 0.5 with q = 1 gives
    // 0.125. The logarithm's threshold is about e^-10, so its floor of -10 joins on without a
    // jump.
    if constexpr (kind == K::curve)
        return a + q * a * (a * a - 1.0f);
    else if constexpr (kind == K::sine)
        return std::sin (a * q);
    else if constexpr (kind == K::exponential)
        return std::exp (a * q);
    else if constexpr (kind == K::logarithm)
        return a + q > 4.54e-5f ? std::log (a + q) : -10.0f;
    else if constexpr (kind == K::quantise1)
        return std::floor (a * q + 0.5f) * s;
    else
    {
        static_assert (kind == K::quantise2);
        // The first quantiser rounds to the nearest step, this one takes the middle of the step:
        // with q = 4 and s = 0.25, a source of 0.3 gives 0.25 there and 0.375 here. The state has
        // to hold the scale beforehand; at 0 both give 0.
        return (std::floor (a * q) + 0.5f) * s;
    }
}

// Generators that keep a phase, a countdown or a random target in the state.
template <K kind>
void generator (float a, float q, float& s, float& o)
{
    if constexpr (kind == K::sampleAndHold)
    {
        // Counts down by the amount and samples on passing below zero. From 0 with q = 0.25, the
        // first tick samples and then every fourth one does.
        s = s - q;
        if (s < 0.0f)
        {
            // Adding 1 rather than setting 1 keeps the remainder, so uneven rates stay right on
            // average.
            s += 1.0f;
            o = a;
        }
    }
    else if constexpr (kind == K::drift)
    {
        // The state is the target. Adding 1 to the distance keeps the step from shrinking to
        // nothing, so the output crosses the target, and only then is a new one drawn. Equal
        // values take the other branch, which gets the drift going from a reset slot.
        if (s > o)
        {
            o = o + q * (s - o + 1.0f);
            if (o > s)
                s = randomBipolar();
        }
        else
        {
            o = o - q * (o - s + 1.0f);
            if (o < s)
                s = randomBipolar();
        }
    }
    else if constexpr (kind == K::sineAmplitude)
    {
        o = a * std::sin (s);
        // The output uses the phase before this step. Wrapping at 2 pi keeps the phase small, so
        // its precision does not fade over a long note.
        s = std::fmod (s + q, 6.2831855f);
    }
    else
    {
        static_assert (kind == K::sineFrequency);
        o = std::sin (s);
        // The factor is 10^a: a source of 1 runs ten times as fast, -1 at a tenth.
        s = std::fmod (s + q * std::exp (2.3025851f * a), 6.2831855f);
    }
}

// One-shot ramps and envelopes, forwards: the state runs from its start towards 1 by the amount.
template <K kind>
void ramp (float a, float q, float& s, float& o)
{
    if constexpr (kind == K::exponentialRamp)
    {
        // Covers the fraction q of what remains to 1, so q = 0.5 gives 0.5, 0.75, 0.875. It moves
        // before the output is taken, unlike the other ramps.
        s = s + (1.0f - s) * q;
        o = s * a;
    }
    else if (s < 1.0f)
    {
        if constexpr (kind == K::linearRamp)
            o = s * a;
        else if constexpr (kind == K::delayRamp)
        {
            // During the first half the output keeps what it had, 0 after a reset; from there it
            // rises, so s = 0.75 gives half the source.
            if (s > 0.5f)
                o = (2.0f * s - 1.0f) * a;
        }
        else if constexpr (kind == K::logarithmicRamp)
            o = s * a;
        else if constexpr (kind == K::triangleEnvelope)
            o = s < 0.5f ? 2.0f * a * s : 2.0f * a * (1.0f - s);
        else
        {
            static_assert (kind == K::gateEnvelope);
            o = a;
        }
        // The logarithmic state grows by multiplication, so it must start above 0 with an amount
        // above 1 to reach the end.
        if constexpr (kind == K::logarithmicRamp)
            s = s * q;
        else
            s += q;
    }
    else if constexpr (kind == K::gateEnvelope)
        o = 0.0f;
    else if constexpr (kind != K::triangleEnvelope)
        o = a;
}

// The same ramps and envelopes run backwards (a negative parameter).
template <K kind>
void reversedRamp (float a, float q, float& s, float& o)
{
    if constexpr (kind == K::exponentialRampReversed)
    {
        // The state still runs upwards as in the forward ramp; only the output is mirrored.
        s = s + (1.0f - s) * q;
        o = a - s * a;
    }
    else if (s < 1.0f)
    {
        // The reversed delay holds the source for the first half and then falls, so s = 0.75 gives
        // half of it. The reversed triangle starts at the source, touches 0 at s = 0.5 and climbs
        // back.
        if constexpr (kind == K::linearRampReversed)
            o = a * (1.0f - s);
        else if constexpr (kind == K::delayRampReversed)
            o = s > 0.5f ? (2.0f - 2.0f * s) * a : a;
        else if constexpr (kind == K::logarithmicRampReversed)
            o = a - s * a;
        else if constexpr (kind == K::triangleEnvelopeReversed)
            o = s < 0.5f ? 2.0f * a * (0.5f - s) : 2.0f * a * (s - 0.5f);
        else
        {
            static_assert (kind == K::gateEnvelopeReversed);
            o = 0.0f;
        }
        if constexpr (kind == K::logarithmicRampReversed)
            s = s * q;
        else
            s += q;
    }
    else if constexpr (kind == K::linearRampReversed || kind == K::delayRampReversed)
        o = 0.0f;
    else if constexpr (kind == K::triangleEnvelopeReversed || kind == K::gateEnvelopeReversed)
        o = a;
}

// Followers of the source: lags, peak hold and the held difference.
template <K kind>
void follower (float a, float q, float& s, float& o)
{
    if constexpr (kind == K::logarithmicLag)
        o = o + (a - o) * q;
    else if constexpr (kind == K::linearLag)
    {
        // The limits stop the last step at the source: from 0.9 towards 1 with q = 0.2 the output
        // lands on 1, with no swinging around it.
        if (a > o)
            o = std::min (o + q, a);
        else if (a < o)
            o = std::max (o - q, a);
    }
    else if constexpr (kind == K::peakHold)
    {
        // A rise is taken at once, a fall decays by the fraction q. The decay aims at 1e-10
        // instead of 0, so it settles there and does not sink into denormal numbers.
        if (a > o)
            o = a;
        else
            o = o + (1e-10f - o) * q;
    }
    else
    {
        static_assert (kind == K::differenceHold);
        // Adds the change of the source since the last call, then lets the output decay: a move
        // from 0.2 to 0.5 adds 0.3. The state must be updated after this line, as it holds the
        // previous source.
        o = o + (a - s) + (1e-10f - o) * q;
        s = a;
    }
}
} // namespace

void MorrowModulationSlot::process()
{
    // Copied before anything is written, since source and destination may be the same cell, as
    // they are after reset().
    const float a = *source;
    const float q = amount;
    const float d = depth;
    float& s = state;
    float& o = output;

    switch (static_cast<K> (kind))
    {
        // The plain and amplitude kinds read the second source and write their destination their own way.
        case K::plain: processPlain(); return;
        case K::amplitude: processAmplitude(); return;
        case K::amplitudeController:
            // Centred on a source of 0.5: with q = 0.5, sources 0, 0.5 and 1 give gains of 0.5, 1
            // and 1.5.
            o = 2.0f * a * q - q;
            *destination *= 1.0f + o;
            return;
        case K::amplitudeExpression:
        {
            const float c = a * *secondSource * d + q;
            // At c = 1 the gain is the source itself, at c = -1 it is 1 minus the source, and both
            // formulas meet at gain 1 for c = 0.
            o = c > 0.0f ? 1.0f - c * (1.0f - a) : 1.0f + c * a;
            *destination *= o;
            return;
        }

        // From here on a kind that breaks reaches the shared addition at the end, so several slots
        // can sum into one destination.
        case K::add: o = arithmetic<K::add> (a, q); break;
        case K::multiply: o = arithmetic<K::multiply> (a, q); break;
        case K::drive: o = arithmetic<K::drive> (a, q); break;
        case K::clipPositive: o = arithmetic<K::clipPositive> (a, q); break;
        case K::clipNegative: o = arithmetic<K::clipNegative> (a, q); break;
        case K::clipPositiveOneSided: o = arithmetic<K::clipPositiveOneSided> (a, q); break;
        case K::clipNegativeOneSided: o = arithmetic<K::clipNegativeOneSided> (a, q); break;
        case K::rectifyPositive: o = arithmetic<K::rectifyPositive> (a, q); break;
        case K::rectifyNegative: o = arithmetic<K::rectifyNegative> (a, q); break;
        case K::switchAbove: o = arithmetic<K::switchAbove> (a, q); break;
        case K::crossfade: o = arithmetic<K::crossfade> (a, q); break;

        case K::curve: o = function<K::curve> (a, q, s); break;
        case K::sine: o = function<K::sine> (a, q, s); break;
        case K::exponential: o = function<K::exponential> (a, q, s); break;
        case K::logarithm: o = function<K::logarithm> (a, q, s); break;
        case K::quantise1: o = function<K::quantise1> (a, q, s); break;
        case K::quantise2: o = function<K::quantise2> (a, q, s); break;

        case K::sampleAndHold: generator<K::sampleAndHold> (a, q, s, o); break;
        case K::drift:
            // The drift scales by the source instead of following it.
            generator<K::drift> (a, q, s, o);
            *destination += a * d * o;
            // Returning skips the shared addition, which would add the drift a second time without
            // its scaling by the source.
            return;
        case K::sineAmplitude: generator<K::sineAmplitude> (a, q, s, o); break;
        case K::sineFrequency: generator<K::sineFrequency> (a, q, s, o); break;

        case K::linearRamp: ramp<K::linearRamp> (a, q, s, o); break;
        case K::delayRamp: ramp<K::delayRamp> (a, q, s, o); break;
        case K::exponentialRamp: ramp<K::exponentialRamp> (a, q, s, o); break;
        case K::logarithmicRamp: ramp<K::logarithmicRamp> (a, q, s, o); break;
        case K::triangleEnvelope: ramp<K::triangleEnvelope> (a, q, s, o); break;
        case K::gateEnvelope: ramp<K::gateEnvelope> (a, q, s, o); break;

        case K::linearRampReversed: reversedRamp<K::linearRampReversed> (a, q, s, o); break;
        case K::delayRampReversed: reversedRamp<K::delayRampReversed> (a, q, s, o); break;
        case K::exponentialRampReversed: reversedRamp<K::exponentialRampReversed> (a, q, s, o); break;
        case K::logarithmicRampReversed: reversedRamp<K::logarithmicRampReversed> (a, q, s, o); break;
        case K::triangleEnvelopeReversed: reversedRamp<K::triangleEnvelopeReversed> (a, q, s, o); break;
        case K::gateEnvelopeReversed: reversedRamp<K::gateEnvelopeReversed> (a, q, s, o); break;

        case K::logarithmicLag: follower<K::logarithmicLag> (a, q, s, o); break;
        case K::linearLag: follower<K::linearLag> (a, q, s, o); break;
        case K::peakHold: follower<K::peakHold> (a, q, s, o); break;
        case K::differenceHold: follower<K::differenceHold> (a, q, s, o); break;

        // The held output is still added to the destination, scaled by the depth.
        default: break; // an unknown kind keeps its output
    }
    *destination += o * d;
}
