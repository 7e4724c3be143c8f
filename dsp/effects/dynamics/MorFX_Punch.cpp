/*
 * Compresses with a gain law rebuilt from output, drive and ratio, and smooths the resulting gain
 * instead of the level. applyParameter() only counts changes to those three; render() compares the
 * counter, calls computeLaw() when it has moved, and brings the new law in. Within a frame the
 * held peak gives a target gain, the gain state chases it, and the output gain is applied last.
 * prepare() marks the gain as at rest, so that the next render() starts it from the make-up.
 */
#include "dsp/effects/dynamics/DynamicsFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

namespace
{
// Runs from 0.01 ms at 0 to 1000 ms at 1, and serves both the coefficient and the displayed text.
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
    gainAtRest = true;
    peakDecay = static_cast<float> (1.0 - 440.0 / static_cast<double> (rate));
    lawFade.setRate (rate);
    lawFade.jumpTo (1.0f);
    outputNow.setRate (rate);
}

void MorFX_Punch::applyParameter (int index)
{
    const double v = storedValue (index);
    const double rate = sampleRate;
    switch (index)
    {
        case outputParameter:
        case driveParameter:
        // The law needs all three values, so the work is left to render(), where several changes
        // cost one computation.
        case ratioParameter: ++changeCounter; break;
        case attackParameter:
            // 10 ms at 48 kHz gives about 0.0046 per frame. The shortest time of 0.01 ms would
            // give 4.6; the cap keeps the coefficient below 1, so the gain cannot overshoot its
            // target.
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
    const float d = std::exp (0.95f * q * gd);
    // With this k the sum a + b works out to d, so the make-up is 1 / d. Drive and ratio both at
    // 0.5 give d of about 0.19 and a make-up of about 5.2.
    const float k = (1.0f - d) / (1.0f - c);
    law.threshold = c;
    law.b = 1.0f - k;
    law.a = k * c;
    law.makeUp = 1.0f / (law.b + law.a);
    outputGain = std::exp ((o - 0.5f) * 4.60517f);
}

void MorFX_Punch::render (float* frames, int count, double, bool*)
{
    if (changeCounter != counterSeen)
        computeLaw();
    // A new law takes over from the one in use by a short cross-fade of the gains the two give (one that arrives
    // while a cross-fade runs waits for its end). The gain state follows the cross-faded gain at the attack or
    // release speed, as it follows any change of level: a new law neither jumps nor overshoots.
    if (blockSettles)
    {
        lawBefore = lawInUse = law;
        lawFade.jumpTo (1.0f);
        outputNow.jumpTo (outputGain);
    }
    else
    {
        // A law that has to wait stays in law and is compared again in each block; if several
        // arrive during a fade, only the latest is taken up.
        if (! lawFade.isGliding() && ! (law == lawInUse))
        {
            lawBefore = lawInUse;
            lawInUse = law;
            lawFade.jumpTo (0.0f);
            lawFade.moveTo (1.0f);
        }
        outputNow.moveTo (outputGain);
    }

    // The gain state has the law's make-up in it; at rest it is the make-up alone.
    if (gainAtRest)
        madeUpGain = lawInUse.makeUp;
    gainAtRest = false;
    float g = recoveredState (madeUpGain, lawInUse.makeUp);
    float p = level.begin();
    applyLinkedGain (frames, count,
                     [&] (float l, float r) noexcept
                     {
                         p = LevelDetector::holdPeak (p, LevelDetector::linkedPeak (l, r), peakDecay);
                         const float share = lawFade.next();
                         const float before = lawBefore.madeUpGain (p);
                         // Halfway values are linear: gains of 2 before and 4 now at a share of
                         // 0.25 give a target of 2.5.
                         const float t = share >= 1.0f ? lawInUse.madeUpGain (p)
                                                       : before + (lawInUse.madeUpGain (p) - before) * share;
                         // A rising gain means the level is falling, so it moves at the release
                         // speed, and a falling gain at the attack speed.
                         g += (t - g) * (t > g ? releaseCoefficient : attackCoefficient);
                         // The output gain stays outside the state g, so turning it is not slowed
                         // by attack or release.
                         return g * outputNow.next();
                     });
    level.end (p, 1.0e-8f);
    madeUpGain = g < 1.0e-8f ? 0.0f : g;
}

bool MorFX_Punch::writeOwnText (int index, double v, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case driveParameter: writeSignedDecibels (text, capacity, 60.0 * v); return true;
        // The factor 0.95 is the one in computeLaw(); it keeps the divisor at 0.05 or more, so the
        // text ends at 20.0 : 1.
        case ratioParameter: writeText (text, capacity, "%1.1f : 1", 1.0 / (1.0 - 0.95 * v)); return true;
        case attackParameter: writeText (text, capacity, "%1.2f ms", attackMilliseconds (v)); return true;
        case releaseParameter: writeText (text, capacity, "%1.2f ms", std::pow (10000.0, v) - 0.99); return true;
        default: return false;
    }
}
