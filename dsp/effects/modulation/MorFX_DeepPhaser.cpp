#include "dsp/effects/modulation/PhaserFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <cmath>

MorFX_DeepPhaser::MorFX_DeepPhaser()
    : SweptEffect (
        readingShownTexts ({ { kindMix, kindPercent, kindRate, kindDepth, kindFeedback, kindPhase, kindPercent },
                             { 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f },
                             "Deep Phaser",
                             { nullptr, nullptr, nullptr, nullptr, nullptr, "Centre", "Env Mod", "Env Rate" } },
                           { 6 }))
{
    applyStoredParameters();
}

void MorFX_DeepPhaser::prepare()
{
    const float rate = sampleRate;
    phase = 0.0f;
    for (auto& s : state)
        s = 0.0f;
    rightState = feedbackSample = 0.0f;
    coefficientLeft = coefficientRight = incrementLeft = incrementRight = 0.0f;
    envelopeSum = envelope = 0.0f;
    upperLimit = 20000.0f / rate;
    countdown = 1;
    stepFollower = followerCoefficient (0.05f, rate, controlStep);
    frameFollower = followerCoefficient (0.05f, rate);
}

void MorFX_DeepPhaser::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex:
            dryTarget = dryShare (v);
            wetTarget = v - 0.5f * v * v;
            break;
        case rateAlias:
        case rateIndex: cookRate (v, 64.0f); break;
        case depthIndex: sweep = (160.0f * v) * (160.0f * v) / sampleRate; break;
        case feedbackIndex: feedback = 0.8f * v; break;
        case centreIndex:
        {
            const float c = 29.5f * v;
            centre = (c * c * c + 500.0f) / sampleRate - 1.0f;
            break;
        }
        case envModIndex: envMod = v - 0.5f; break;
        case envRateIndex:
        {
            const float u = 1.0f - v;
            envRate = 1.0f - std::exp (-(u * u * 5000.0f + 10.0f) / sampleRate);
            break;
        }
        default: break;
    }
}

void MorFX_DeepPhaser::controlUpdate() noexcept
{
    envelope += (envelopeSum - envelope) * envRate;
    envelopeSum = 0.0f;
    sweepNow += (sweep - sweepNow) * stepFollower;
    centreNow += (centre - centreNow) * stepFollower;
    envModNow += (envMod - envModNow) * stepFollower;
    phase = wrapPhaseFrom (phase + phaseStep, -1.0f, 2.0f);
    float q = phase + 1.0f;
    if (q > 1.0f)
        q -= 2.0f;
    const float w = phase * phase * sweepNow + centreNow;
    // The envelope is at least 0, so both bends only ever shrink their exponential.
    const float bent = envModNow < 0.0f ? std::exp (envelope * envModNow) * (w + 1.0f) - 1.0f
                                        : std::exp (-envelope * envModNow) * (w - upperLimit) + upperLimit;
    incrementLeft = (stableCoefficient (bent) - coefficientLeft) / static_cast<float> (controlStep);
    incrementRight = (stableCoefficient (q * q * sweepNow + centreNow) - coefficientRight)
                     / static_cast<float> (controlStep);
}

void MorFX_DeepPhaser::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    if (blockSettles)
    {
        sweepNow = sweep;
        centreNow = centre;
        envModNow = envMod;
        feedbackNow = feedback;
    }
    for (int i = 0; i < count; ++i)
    {
        if (--countdown <= 0)
        {
            countdown = controlStep;
            controlUpdate();
        }
        const float inL = boundedInput (frames[2 * i]);
        const float inR = boundedInput (frames[2 * i + 1]);
        envelopeSum += std::fabs (inL + inR);
        coefficientLeft += incrementLeft;
        coefficientRight += incrementRight;
        float y = inL + inR - feedbackNow * feedbackSample;
        float eleventh = 0.0f;
        for (int s = 0; s < stages; ++s)
        {
            y = allPassStage (y, coefficientLeft, state[s]);
            if (s == stages - 2)
                eleventh = y;
        }
        feedbackSample = y;
        const float yR = allPassStage (eleventh, coefficientRight, rightState);
        frames[2 * i] = inL * dry.value + y * wet.value;
        frames[2 * i + 1] = inR * dry.value + yR * wet.value;
        wet.advance();
        dry.advance();
        feedbackNow += (feedback - feedbackNow) * frameFollower;
    }
}

void MorFX_DeepPhaser::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    if (index == envModIndex)
        writeText (text, capacity, "%.0f %%", 200.0 * static_cast<double> (v) - 100.0);
    else
        formatParameterDisplay (index, text, capacity, v);
}
