#include "dsp/common/Curves.h"
#include "engine/parts/PartModSlots.h"

#include <cmath>

namespace
{
constexpr float octave = 0.6931471f;
constexpr float twentyOctaves = 13.862944f;
constexpr int pitchDestination = 1, cutoffDestination = 3, ampDestination = 5;
constexpr int keySource = 4, pitchSource = 5, expressionSource = 10, pitchBendSource = 8;
constexpr int lastSoundingSampleSource = 99;

// 1 for times under a millisecond, else the step per control tick of a ramp lasting t.
float rampStep (float t, float controlPeriod)
{
    return t < 0.001f ? 1.0f : controlPeriod / t;
}

void compileSecondSource (const PartModSlotSettings& s, PartModSlotCompiled& c)
{
    const float p = s.parameter;
    const float k = p > 0.0f ? 1.0f - p : 1.0f;
    c.amount = s.depth * k;
    c.depthFactor = s.depth * p;
    c.kind = 0;
    if (s.destination == ampDestination)
    {
        c.kind = 99;
        if (s.modifier == 0 && s.source >= 6 && s.source <= 19 && s.source != pitchBendSource)
            c.kind = 100;
        if (s.source == expressionSource)
            c.kind = 101;
    }
    if (s.modifier == 0)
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
    c.kind = s.modifier - 28;
    switch (s.modifier)
    {
        case 29:
        case 30:
        case 31: c.amount = 10.0f * p * p * p; break;
        case 32:
            if (p < 0.0f)
                c.kind = 97;
            break;
        case 33:
            if (p > 0.0f)
                c.kind = 98;
            break;
        case 36:
            if (p < 0.0f)
                c.amount = 0.5847f * p;
            break;
        case 37: c.amount = 25.132742f * p; break;
        case 38: c.amount = 10.0f * magnitude * p; break;
        case 41:
        case 42:
        {
            const int n = 1 + static_cast<int> (30.9f * x * x);
            c.kind = 13 + n % 2;
            const float e = (n == 1 || s.modifier == 42) ? -0.001f : 0.499f;
            c.amount = static_cast<float> (n) / 2.0f + e;
            c.initialState = 2.0f / static_cast<float> (n);
            break;
        }
        case 43:
            c.amount = rampStep (timeFromValue (x) * h, dt);
            if (c.source == 0)
                c.source = lastSoundingSampleSource;
            break;
        case 44: c.amount = 0.1f * coefficientForTime (timeFromValue (x), dt); break;
        case 45:
        case 46: c.amount = 6.2831855f * std::pow (10.0f, p) * dt; break;
        case 47:
        case 48:
        case 51:
        case 52:
            if (p < 0.0f)
                c.kind += 100;
            c.amount = rampStep (timeFromValue (magnitude) * h, dt);
            if (s.modifier == 48 || s.modifier == 51)
                c.amount *= 0.5f;
            break;
        case 49:
            if (p < 0.0f)
                c.kind += 100;
            c.amount = coefficientForTime (timeFromValue (magnitude) * h, dt);
            break;
        case 50:
            if (p < 0.0f)
                c.kind += 100;
            c.amount = std::exp (6.9077554f * dt / timeFromValue (magnitude));
            c.initialState = 0.001f;
            break;
        case 53: c.amount = coefficientForTime (timeFromValue (x), dt); break;
        case 54: c.amount = rampStep (timeFromValue (x) * h, dt); break;
        case 55:
        case 56: c.amount = p > 0.99f ? 0.0f : rampStep (timeFromValue (x), dt); break;
        default:
            if (s.modifier > 57)
                c.kind = 0;
            break;
    }
}
} // namespace

PartModSlotCompiled compilePartModSlot (const PartModSlotSettings& slot, bool wavetablePart, float controlPeriod,
                                        float tempoScale) noexcept
{
    PartModSlotCompiled c;
    c.source = slot.source;
    const bool secondSource = slot.modifier < 29;
    if (secondSource)
        compileSecondSource (slot, c);
    else
        compileFunction (slot, controlPeriod, tempoScale, c);

    float unit = 1.0f;
    if (slot.destination == pitchDestination || slot.destination == 7 || slot.destination == 8
        || (slot.destination == 9 && wavetablePart))
        unit = octave;
    else if (slot.destination == cutoffDestination && slot.source != keySource && slot.source != pitchSource)
        unit = twentyOctaves;
    if (unit != 1.0f)
    {
        c.depthFactor *= unit;
        if (secondSource)
            c.amount *= unit;
    }
    return c;
}
