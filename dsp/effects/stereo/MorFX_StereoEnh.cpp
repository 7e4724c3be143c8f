#include "dsp/effects/stereo/StereoFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/SettledState.h"

#include <algorithm>
#include <cmath>

namespace
{
float allPassCoefficient (double x) noexcept
{
    const double t = std::tan (1.57 * std::min (0.999, std::max (0.005, x)));
    return static_cast<float> ((1.0 - t) / (1.0 + t));
}

// How long a stage's coefficient glides to a new setting. A moving all-pass bends the phase of what passes
// through it, which raises its pitch for a moment: over 100 ms the bend stays below what a click would be.
constexpr float coefficientGlideSeconds = 0.1f;

// How long the output after a new count of stages takes over from the one before. The two differ in phase, and
// the sum dips on the way: over 10 ms the dip is slow enough not to be heard as a click.
constexpr float stageFadeSeconds = 0.01f;
} // namespace

MorFX_StereoEnh::MorFX_StereoEnh()
    : MorFX (readingShownTexts (
        mixRateDepthTable ("Stereo Enhancer", { "Width", "", "Stage 1", "Stage 2", "Stage 3", "Stages", "Pan Trim" }),
        { 0, 2, 3, 4, 5, 6 }))
{
    applyStoredParameters();
}

void MorFX_StereoEnh::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.05f * rate);
    for (int k = 0; k < maxStages; ++k)
    {
        left[k].previousIn = left[k].previousOut = 0.0f;
        right[k].previousIn = right[k].previousOut = 0.0f;
        left[k].now.setRate (rate, coefficientGlideSeconds);
        right[k].now.setRate (rate, coefficientGlideSeconds);
    }
    panNow.setRate (rate);
    stageFade.setRate (rate, stageFadeSeconds);
    stageFade.jumpTo (1.0f);
    stagesInUse = stagesBefore = stageCount;
}

void MorFX_StereoEnh::computeCoefficients() noexcept
{
    const double w = storedValue (widthParameter);
    const double c = 9.0 * w * w + 1.0;
    const int indices[maxStages] = { stage1Parameter, stage2Parameter, stage3Parameter };
    for (int k = 0; k < maxStages; ++k)
    {
        const double f = 150.0 * std::exp (4.6052 * storedValue (indices[k])) / sampleRate;
        left[k].coefficient = allPassCoefficient (f);
        right[k].coefficient = allPassCoefficient (f * c);
    }
}

void MorFX_StereoEnh::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case widthParameter:
        case stage1Parameter:
        case stage2Parameter:
        case stage3Parameter: computeCoefficients(); break;
        case stagesParameter: stageCount = 1 + std::min (static_cast<int> (2.9f * v), maxStages - 1); break;
        case panTrimParameter: panTrim = 0.3f * v + 0.35f; break;
        default: break;
    }
}

void MorFX_StereoEnh::render (float* frames, int count, double, bool*)
{
    if (blockSettles)
    {
        panNow.jumpTo (panTrim);
        stagesInUse = stagesBefore = stageCount;
        stageFade.jumpTo (1.0f);
    }
    else
    {
        panNow.moveTo (panTrim);
        if (stageCount != stagesInUse && ! stageFade.isGliding())
        {
            stagesBefore = stagesInUse;
            stagesInUse = stageCount;
            stageFade.jumpTo (0.0f);
            stageFade.moveTo (1.0f);
        }
    }
    for (int k = 0; k < maxStages; ++k)
        for (Stage* s : { &left[k], &right[k] })
        {
            if (blockSettles)
                s->now.jumpTo (s->coefficient);
            else
                s->now.moveTo (s->coefficient);
            if (! std::isfinite (s->previousOut))
                s->previousIn = s->previousOut = 0.0f;
        }

    // Every stage runs whatever the count, so that a stage taken into use is already in tune with the signal;
    // the output is the signal after the stages in use, cross-faded from the count before while a new one
    // takes over.
    const int n = stagesInUse, before = stagesBefore;
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        float l = boundedInput (frame[0]);
        float r = boundedInput (frame[1]);
        float afterL[maxStages + 1] = { l }, afterR[maxStages + 1] = { r };
        for (int k = 0; k < maxStages; ++k)
        {
            Stage& a = left[k];
            const float yl = (a.previousOut - l) * a.now.next() + a.previousIn;
            a.previousIn = l;
            a.previousOut = yl;
            l = afterL[k + 1] = yl;
            Stage& b = right[k];
            const float yr = (b.previousOut - r) * b.now.next() + b.previousIn;
            b.previousIn = r;
            b.previousOut = yr;
            r = afterR[k + 1] = yr;
        }
        const float share = stageFade.next();
        l = afterL[before] + (afterL[n] - afterL[before]) * share;
        r = afterR[before] + (afterR[n] - afterR[before]) * share;
        const float p = panNow.next();
        frame[0] = l * (2.0f - 2.0f * p);
        frame[1] = r * 2.0f * p;
    }
    for (int k = 0; k < maxStages; ++k)
        for (Stage* s : { &left[k], &right[k] })
        {
            s->previousIn = settledState (s->previousIn);
            s->previousOut = settledState (s->previousOut);
        }
}

void MorFX_StereoEnh::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case widthParameter: writeText (text, capacity, "R x %.2f", 9.0 * v * v + 1.0); break;
        case stage1Parameter:
        case stage2Parameter:
        case stage3Parameter: writeText (text, capacity, "%.0f Hz", 100.0 * std::exp (4.6052 * v)); break;
        case stagesParameter:
            writeText (text, capacity, "%d",
                       1 + std::min (static_cast<int> (2.9 * unitValue (static_cast<float> (v))), 2));
            break;
        case panTrimParameter: writeText (text, capacity, "%.0f", 100.0 * v - 50.0); break;
        default: writePercent (text, capacity, v); break;
    }
}
