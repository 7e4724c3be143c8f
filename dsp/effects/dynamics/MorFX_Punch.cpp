#include "dsp/effects/dynamics/DynamicsFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

namespace
{
double attackMilliseconds (double v)
{
    return std::pow (1000.99, v) - 0.99;
}
} // namespace

MorFX_Punch::MorFX_Punch()
    : DynamicsEffect (readingShownTexts (
        mixRateDepthTable ("Punch", { "Output", nullptr, "Drive", "Ratio", "Attack", "Release" }), { 0, 2, 3, 4, 5 }))
{
    applyStoredParameters();
}

void MorFX_Punch::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    level.reset();
    gainState = 1.0f;
    peakDecay = static_cast<float> (1.0 - 440.0 / static_cast<double> (rate));
    for (auto* glide : { &thresholdNow, &lawANow, &lawBNow, &outputNow })
        glide->setRate (rate);
}

void MorFX_Punch::applyParameter (int index)
{
    const double v = storedValue (index);
    const double rate = sampleRate;
    switch (index)
    {
        case outputParameter:
        case driveParameter:
        case ratioParameter: ++changeCounter; break;
        case attackParameter:
            attackCoefficient = static_cast<float> (std::min (0.99, 2200.0 / attackMilliseconds (v) / rate));
            break;
        case releaseParameter:
            releaseCoefficient = static_cast<float> (std::min (0.99, 2200.0 / std::pow (10000.0, v) / rate));
            break;
        default: break;
    }
}

void MorFX_Punch::computeLaw() noexcept
{
    counterSeen = changeCounter;
    const float o = storedValue (outputParameter);
    const float dv = storedValue (driveParameter);
    const float q = storedValue (ratioParameter);
    const float gd = std::min (-0.0001f, -6.90775527898214f * dv);
    const float c = 0.25f * std::exp (gd);
    threshold = c;
    const float d = std::exp (0.95f * q * gd);
    const float k = (1.0f - d) / (1.0f - c);
    lawB = 1.0f - k;
    lawA = k * c;
    outputGain = std::exp ((o - 0.5f) * 4.60517f);
    lawMakeUp = 1.0f / (lawB + lawA);
}

void MorFX_Punch::render (float* frames, int count, double, bool*)
{
    float s = recoveredState (gainState, 1.0f);
    if (changeCounter != counterSeen)
    {
        // The law's own make-up changes at once and the gain state takes the inverse change, so the gain
        // applied stays where it was and then moves to the new law's gain at the attack or release speed, as
        // any change of level does (raising the make-up while the gain came down at the attack speed overshot).
        const float makeUpBefore = lawMakeUp;
        computeLaw();
        if (! blockSettles)
            s = std::min (s * makeUpBefore / lawMakeUp, 1.0e5f);
    }
    followTargets (blockSettles, count, {},
                   { { &thresholdNow, threshold }, { &lawANow, lawA }, { &lawBNow, lawB }, { &outputNow, outputGain } });

    float p = level.begin();
    applyLinkedGain (frames, count,
                     [&] (float l, float r) noexcept
                     {
                         p = LevelDetector::holdPeak (p, LevelDetector::linkedPeak (l, r), peakDecay);
                         const float th = thresholdNow.next();
                         const float la = lawANow.next();
                         const float lb = lawBNow.next();
                         const float t = th > p ? 1.0f : la / p + lb;
                         s += (t - s) * (t > s ? releaseCoefficient : attackCoefficient);
                         return s * lawMakeUp * outputNow.next();
                     });
    level.end (p, 1.0e-8f);
    gainState = s < 1.0e-8f ? 0.0f : s;
}

bool MorFX_Punch::writeOwnText (int index, double v, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case driveParameter: writeSignedDecibels (text, capacity, 60.0 * v); return true;
        case ratioParameter: writeText (text, capacity, "%1.1f : 1", 1.0 / (1.0 - 0.95 * v)); return true;
        case attackParameter: writeText (text, capacity, "%1.2f ms", attackMilliseconds (v)); return true;
        case releaseParameter: writeText (text, capacity, "%1.2f ms", std::pow (10000.0, v) - 0.99); return true;
        default: return false;
    }
}
