#include "dsp/common/MorrowModulationSlot.h"

#include "dsp/common/ModulationSlotKind.h"
#include "dsp/common/Random.h"

#include <algorithm>
#include <cmath>

void MorrowModulationSlot::reset (float* cell)
{
    source = cell;
    secondSource = cell;
    destination = cell;
    amount = 0.0f;
    output = 0.0f;
    state = 0.0f;
}

void MorrowModulationSlot::process()
{
    const float a = *source;
    const float v = *secondSource;
    const float q = amount;
    const float d = depth;
    float& s = state;
    float& o = output;

    enum class Apply
    {
        add,
        addScaledBySource,
        multiplyOnePlus,
        multiply
    };
    Apply apply = Apply::add;

    using K = ModulationSlotKind;
    switch (static_cast<K> (kind))
    {
        case K::plain:
            o = (v * d + q) * a;
            *destination += o;
            return;
        case K::add: o = a + q; break;
        case K::multiply: o = a * q; break;
        case K::drive: o = std::clamp (a * q, -1.0f, 1.0f); break;
        case K::clipPositive: o = std::min (q, a); break;
        case K::clipNegative: o = std::max (q, a); break;
        case K::rectifyPositive: o = a > q ? 2.0f * q - a : a; break;
        case K::rectifyNegative: o = a < q ? 2.0f * q - a : a; break;
        case K::curve: o = a + q * a * (a * a - 1.0f); break;
        case K::sine: o = std::sin (a * q); break;
        case K::exponential: o = std::exp (a * q); break;
        case K::logarithm: o = a + q > 4.54e-5f ? std::log (a + q) : -10.0f; break;
        case K::switchAbove: o = a > q ? 1.0f : 0.0f; break;
        case K::quantise1: o = std::floor (a * q + 0.5f) * s; break;
        case K::quantise2: o = (std::floor (a * q) + 0.5f) * s; break;
        case K::sampleAndHold:
            s = s - q;
            if (s < 0.0f)
            {
                s += 1.0f;
                o = a;
            }
            break;
        case K::drift:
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
            apply = Apply::addScaledBySource;
            break;
        case K::sineAmplitude:
            o = a * std::sin (s);
            s = std::fmod (s + q, 6.2831855f);
            break;
        case K::sineFrequency:
            o = std::sin (s);
            s = std::fmod (s + q * std::exp (2.3025851f * a), 6.2831855f);
            break;
        case K::linearRamp:
            if (s < 1.0f)
            {
                o = s * a;
                s += q;
            }
            else
                o = a;
            break;
        case K::delayRamp:
            if (s < 1.0f)
            {
                if (s > 0.5f)
                    o = (2.0f * s - 1.0f) * a;
                s += q;
            }
            else
                o = a;
            break;
        case K::exponentialRamp:
            s = s + (1.0f - s) * q;
            o = s * a;
            break;
        case K::logarithmicRamp:
            if (s < 1.0f)
            {
                o = s * a;
                s = s * q;
            }
            else
                o = a;
            break;
        case K::triangleEnvelope:
            if (s < 1.0f)
            {
                o = s < 0.5f ? 2.0f * a * s : 2.0f * a * (1.0f - s);
                s += q;
            }
            break;
        case K::gateEnvelope:
            if (s < 1.0f)
            {
                o = a;
                s += q;
            }
            else
                o = 0.0f;
            break;
        case K::logarithmicLag: o = o + (a - o) * q; break;
        case K::linearLag:
            if (a > o)
                o = std::min (o + q, a);
            else if (a < o)
                o = std::max (o - q, a);
            break;
        case K::peakHold:
            if (a > o)
                o = a;
            else
                o = o + (1e-10f - o) * q;
            break;
        case K::differenceHold:
            o = o + (a - s) + (1e-10f - o) * q;
            s = a;
            break;
        case K::crossfade: o = -8.0f * (a - q) * (a - q); break;
        case K::clipPositiveOneSided: o = std::min (0.0f, a - q); break;
        case K::clipNegativeOneSided: o = std::max (0.0f, a - q); break;
        case K::amplitude:
            o = (v * d + q) * a;
            apply = Apply::multiplyOnePlus;
            break;
        case K::amplitudeController:
            o = 2.0f * a * q - q;
            apply = Apply::multiplyOnePlus;
            break;
        case K::amplitudeExpression:
        {
            const float c = a * v * d + q;
            o = c > 0.0f ? 1.0f - c * (1.0f - a) : 1.0f + c * a;
            apply = Apply::multiply;
            break;
        }
        case K::linearRampReversed:
            if (s < 1.0f)
            {
                o = a * (1.0f - s);
                s += q;
            }
            else
                o = 0.0f;
            break;
        case K::delayRampReversed:
            if (s < 1.0f)
            {
                o = s > 0.5f ? (2.0f - 2.0f * s) * a : a;
                s += q;
            }
            else
                o = 0.0f;
            break;
        case K::exponentialRampReversed:
            s = s + (1.0f - s) * q;
            o = a - s * a;
            break;
        case K::logarithmicRampReversed:
            if (s < 1.0f)
            {
                o = a - s * a;
                s = s * q;
            }
            break;
        case K::triangleEnvelopeReversed:
            if (s < 1.0f)
            {
                o = s < 0.5f ? 2.0f * a * (0.5f - s) : 2.0f * a * (s - 0.5f);
                s += q;
            }
            else
                o = a;
            break;
        case K::gateEnvelopeReversed:
            if (s < 1.0f)
            {
                o = 0.0f;
                s += q;
            }
            else
                o = a;
            break;
        default: break;
    }

    switch (apply)
    {
        case Apply::add: *destination += o * d; break;
        case Apply::addScaledBySource: *destination += a * d * o; break;
        case Apply::multiplyOnePlus: *destination *= 1.0f + o; break;
        case Apply::multiply: *destination *= o; break;
    }
}
