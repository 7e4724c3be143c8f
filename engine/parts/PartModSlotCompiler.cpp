/*
 * Turns one modulation slot's settings into the few numbers a voice needs, so that powers,
 * exponentials and time conversions are done here and not in the voice. The modifier decides the
 * route: below partModFirstModifier it names a second source and the depth is split between two
 * factors, otherwise it selects a processing function whose parameter becomes a step, coefficient
 * or gain. The destination's unit is applied last, to whichever words carry depth. Nothing is kept
 * between calls.
 */
#include "dsp/common/Curves.h"
#include "dsp/common/ModulationSlotKind.h"
#include "engine/parts/PartModSlots.h"

#include <cmath>

namespace
{
// Natural logarithms of 2 and of 2 to the power 20: full depth on such a destination means one
// octave or twenty.
constexpr float octave = 0.6931471f;
constexpr float twentyOctaves = 13.862944f;
using K = ModulationSlotKind;
using M = PartModModifier;
using Source = PartModSource;
using Destination = ModDestination;

constexpr int id (Source s)
{
    return static_cast<int> (s);
}
constexpr int id (Destination d)
{
    return static_cast<int> (d);
}

// 1 for times under a millisecond, else the step per control tick of a ramp lasting t.
float rampStep (float t, float controlPeriod)
{
    // A step of 1 finishes within one tick and avoids dividing by zero. A time of 0.5 s at a
    // period of 0.001 s gives 0.002, or 500 ticks.
    return t < 0.001f ? 1.0f : controlPeriod / t;
}

void compileSecondSource (const PartModSlotSettings& s, PartModSlotCompiled& c)
{
    // The parameter moves depth from amount to depthFactor: depth 0.8 with p = 0.25 gives 0.6 and
    // 0.2. A negative p leaves amount at full depth and makes depthFactor negative.
    const float p = s.parameter;
    const float k = p > 0.0f ? 1.0f - p : 1.0f;
    c.amount = s.depth * k;
    c.depthFactor = s.depth * p;
    c.kind = toInt (K::plain);
    if (s.destination == id (Destination::amp))
    {
        c.kind = toInt (K::amplitude);
        if (s.modifier == id (Source::none) && s.source >= id (Source::modWheel) && s.source <= id (Source::knob6)
            && s.source != id (Source::pitchBend))
            c.kind = toInt (K::amplitudeController);
        // Must follow the controller test, whose range includes expression; it applies with a
        // second source too.
        if (s.source == id (Source::expression))
            c.kind = toInt (K::amplitudeExpression);
    }
    // With no second source the split is undone and the parameter has no effect.
    if (s.modifier == id (Source::none))
    {
        c.amount = s.depth;
        c.depthFactor = 0.0f;
    }
}

void compileFunction (const PartModSlotSettings& s, float dt, float h, PartModSlotCompiled& c)
{
    const float p = s.parameter;
    const float x = p / 2.0f + 0.5f;
    const float magnitude = std::fabs (p);
    c.depthFactor = s.depth;
    c.amount = p;
    // Relies on the modifiers and the slot kinds running in the same order from add on; cases
    // below override it.
    c.kind = s.modifier - partModFirstModifier + toInt (K::add);
    switch (static_cast<M> (s.modifier))
    {
        case M::add:
        case M::multiply:
        case M::drive: c.amount = 10.0f * p * p * p; break;
        case M::clipPositive:
            if (p < 0.0f)
                c.kind = toInt (K::clipPositiveOneSided);
            break;
        case M::clipNegative:
            if (p > 0.0f)
                c.kind = toInt (K::clipNegativeOneSided);
            break;
        case M::curve:
            if (p < 0.0f)
                c.amount = 0.5847f * p;
            break;
        case M::sine: c.amount = 25.132742f * p; break;
        case M::exponential: c.amount = 10.0f * magnitude * p; break;
        case M::quantise1:
        case M::quantise2:
        {
            // n runs from 1 to 31. At p = 0, x is 0.5 and n is 8. The parity of n picks the kind
            // for both modifiers, which differ only in the offset e: 4.499 for quantise1, 3.999
            // for quantise2.
            const int n = 1 + static_cast<int> (30.9f * x * x);
            c.kind = toInt (K::quantise1) + n % 2;
            const float e = (n == 1 || s.modifier == static_cast<int> (M::quantise2)) ? -0.001f : 0.499f;
            c.amount = static_cast<float> (n) / 2.0f + e;
            c.initialState = 2.0f / static_cast<float> (n);
            break;
        }
        case M::sampleAndHold:
            c.amount = rampStep (timeFromValue (x) * h, dt);
            if (c.source == id (Source::none))
                c.source = modSourceLastSampleId;
            break;
        case M::drift: c.amount = 0.1f * coefficientForTime (timeFromValue (x), dt); break;
        case M::sineAmplitude:
        case M::sineFrequency: c.amount = 6.2831855f * std::pow (10.0f, p) * dt; break;
        case M::linearRamp:
        case M::delayRamp:
        case M::triangleEnvelope:
        case M::gateEnvelope:
            if (p < 0.0f)
                c.kind += modulationSlotReversedOffset;
            c.amount = rampStep (timeFromValue (magnitude) * h, dt);
            // Half the step makes these two take twice as many ticks.
            if (s.modifier == static_cast<int> (M::delayRamp) || s.modifier == static_cast<int> (M::triangleEnvelope))
                c.amount *= 0.5f;
            break;
        case M::exponentialRamp:
            if (p < 0.0f)
                c.kind += modulationSlotReversedOffset;
            c.amount = coefficientForTime (timeFromValue (magnitude) * h, dt);
            break;
        case M::logarithmicRamp:
            if (p < 0.0f)
                c.kind += modulationSlotReversedOffset;
            // 6.9077554 is ln 1000, so multiplying the start value 0.001 by this factor on every
            // tick reaches 1 after the set time.
            c.amount = std::exp (6.9077554f * dt / timeFromValue (magnitude));
            c.initialState = 0.001f;
            break;
        case M::logarithmicLag: c.amount = coefficientForTime (timeFromValue (x), dt); break;
        case M::linearLag: c.amount = rampStep (timeFromValue (x) * h, dt); break;
        case M::peakHold:
        case M::differenceHold: c.amount = p > 0.99f ? 0.0f : rampStep (timeFromValue (x), dt); break;
        default:
            // Modifiers past the last function would otherwise keep a kind beyond crossfade.
            if (s.modifier > partModLastModifier)
                c.kind = toInt (K::plain);
            break;
    }
}
} // namespace

PartModSlotCompiled compilePartModSlot (const PartModSlotSettings& slot, bool wavetablePart, float controlPeriod,
                                        float tempoScale) noexcept
{
    PartModSlotCompiled c;
    c.source = slot.source;
    const bool secondSource = slot.modifier < partModFirstModifier;
    if (secondSource)
        compileSecondSource (slot, c);
    else
        compileFunction (slot, controlPeriod, tempoScale, c);

    float unit = 1.0f;
    const int d = slot.destination;
    if (d == id (Destination::pitch) || d == id (Destination::lfo3Rate) || d == id (Destination::modEnvelopeSpeed)
        || (d == id (Destination::shape) && wavetablePart))
        unit = octave;
    else if (d == id (Destination::cutoff) && slot.source != id (Source::key) && slot.source != id (Source::pitch))
        unit = twentyOctaves;
    if (unit != 1.0f)
    {
        c.depthFactor *= unit;
        // For a function, amount holds its parameter and not a depth, so it must stay unscaled.
        if (secondSource)
            c.amount *= unit;
    }
    return c;
}
