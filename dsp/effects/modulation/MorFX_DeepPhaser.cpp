/*
 * Phases a stereo signal through two interchangeable all-pass chains: chains[live] is heard, and
 * the other runs only while it takes over after a jump of Env Mod. applyParameter cooks targets;
 * render counts frames down to controlUpdate, which moves envelope, sweep and centre and has steer
 * turn them into coefficient increments. runChain then adds those increments frame by frame, so
 * the filters glide between control steps. prepare sets the limit and the followers that the other
 * methods work with.
 */
#include "dsp/effects/modulation/PhaserFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <cmath>

namespace
{
// The largest change of Env Mod that a control step takes at once, so that an automated sweep of it is followed
// as it comes; a larger one is handed over to the second chain.
constexpr float largestGlidedEnvMod = 0.01f;
} // namespace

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
    for (auto& chain : chains)
        chain = Chain {};
    envelopeSum = envelope = 0.0f;
    upperLimit = 20000.0f / rate;
    // At 1 the very first frame rendered runs controlUpdate, so the increments are worked out
    // before a chain uses them.
    countdown = 1;
    stepFollower = followerCoefficient (0.05f, rate, controlStep);
    frameFollower = followerCoefficient (0.05f, rate);
    // A chain started empty has taken up the signal within the warm-up.
    handover.setRate (rate, 0.03f, 0.1f);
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
            // Coefficients count up from -1 at the low end, hence the subtraction: at 48000 Hz a
            // value of 0.5 gives 3709 / 48000 - 1, about -0.923.
            centre = (c * c * c + 500.0f) / sampleRate - 1.0f;
            break;
        }
        case envModIndex: envMod = v - 0.5f; break;
        case envRateIndex:
        {
            // A higher value follows more slowly: the exponent's size falls from 5010 / sampleRate
            // at 0 to 10 / sampleRate at 1. controlUpdate applies the result once per control
            // step, not per frame.
            const float u = 1.0f - v;
            envRate = 1.0f - std::exp (-(u * u * 5000.0f + 10.0f) / sampleRate);
            break;
        }
        default: break;
    }
}

void MorFX_DeepPhaser::controlUpdate() noexcept
{
    // The sum is not divided by the frames it covers: a steady 0.5 over 32 frames makes the
    // envelope head for 16, and the exponentials in steer work on that scale.
    envelope += (envelopeSum - envelope) * envRate;
    envelopeSum = 0.0f;
    sweepNow += (sweep - sweepNow) * stepFollower;
    centreNow += (centre - centreNow) * stepFollower;
    phase = wrapPhaseFrom (phase + phaseStep, -1.0f, 2.0f);
    float q = phase + 1.0f;
    if (q > 1.0f)
        q -= 2.0f;
    // Squaring makes the sweep meet itself where phase wraps from 1 to -1. With phase 0.25, q is
    // -0.75, so the left gets 0.0625 and the right 0.5625 of the sweep.
    const float w = phase * phase * sweepNow + centreNow;
    const float rightTarget = q * q * sweepNow + centreNow;
    auto& current = chains[live];
    auto& next = chains[1 - live];
    const float change = std::fabs (envMod - current.envModTarget);
    // While a handover runs, a new Env Mod waits; the first control step after it compares again
    // with the chain that is then live.
    if (! handover.isActive() && change > 0.0f && change <= largestGlidedEnvMod)
        current.envModTarget = envMod;
    else if (! handover.isActive() && change > 0.0f)
    {
        // The new chain starts empty at its coefficients: near -1, where the stages' poles ring for hundreds of
        // milliseconds, that is the state a chain there holds (each stage passes the tone almost unchanged),
        // while a copy of the other chain's stages would leave them a slow thump to ring out.
        next = Chain {};
        next.envMod = next.envModTarget = envMod;
        next.settle = true;
        handover.start();
    }
    steer (current, w, rightTarget);
    if (handover.isActive())
        steer (next, w, rightTarget);
}

void MorFX_DeepPhaser::steer (Chain& chain, float w, float rightTarget) noexcept
{
    // The envelope is at least 0, so both bends only ever shrink their exponential.
    chain.envMod += (chain.envModTarget - chain.envMod) * stepFollower;
    const float e = chain.envMod;
    // A negative e draws w toward -1, a positive one toward upperLimit, and 0 leaves it as it is.
    // With envelope 16, e -0.1 and w -0.9 the factor is 0.202 and the result about -0.98.
    const float bent = e < 0.0f ? std::exp (envelope * e) * (w + 1.0f) - 1.0f
                                : std::exp (-envelope * e) * (w - upperLimit) + upperLimit;
    if (chain.settle)
    {
        chain.settle = false;
        chain.coefficientLeft = stableCoefficient (bent);
        chain.coefficientRight = stableCoefficient (rightTarget);
    }
    // Measured from where the coefficient stands now, so rounding in the per-frame additions does
    // not build up from step to step.
    chain.incrementLeft = (stableCoefficient (bent) - chain.coefficientLeft) / static_cast<float> (controlStep);
    chain.incrementRight = (stableCoefficient (rightTarget) - chain.coefficientRight) / static_cast<float> (controlStep);
}

void MorFX_DeepPhaser::runChain (Chain& chain, float x, float& left, float& right) noexcept
{
    chain.coefficientLeft += chain.incrementLeft;
    chain.coefficientRight += chain.incrementRight;
    float y = x - feedbackNow * chain.feedbackSample;
    float eleventh = 0.0f;
    for (int s = 0; s < stages; ++s)
    {
        y = allPassStage (y, chain.coefficientLeft, chain.state[s]);
        if (s == stages - 2)
            eleventh = y;
    }
    // Only the twelfth stage is fed back, one frame late; the right side's extra stage stays
    // outside the loop.
    chain.feedbackSample = y;
    left = y;
    right = allPassStage (eleventh, chain.coefficientRight, chain.rightState);
}

void MorFX_DeepPhaser::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    if (blockSettles)
    {
        sweepNow = sweep;
        centreNow = centre;
        chains[live].envMod = chains[live].envModTarget = envMod;
        handover.reset();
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
        float y = 0.0f, yR = 0.0f;
        runChain (chains[live], inL + inR, y, yR);
        if (handover.isActive())
        {
            float yNext = 0.0f, yRNext = 0.0f;
            runChain (chains[1 - live], inL + inR, yNext, yRNext);
            bool finished = false;
            const float gain = handover.next (finished);
            y += (yNext - y) * gain;
            yR += (yRNext - yR) * gain;
            // The flip comes after this frame is mixed, so the chain that has faded in is the live
            // one from the next frame on.
            if (finished)
                live = 1 - live;
        }
        frames[2 * i] = inL * dry.value + y * wet.value;
        frames[2 * i + 1] = inR * dry.value + yR * wet.value;
        wet.advance();
        dry.advance();
        feedbackNow += (feedback - feedbackNow) * frameFollower;
    }
}

void MorFX_DeepPhaser::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (index == envModIndex)
        writeText (text, capacity, "%.0f %%", 200.0 * static_cast<double> (v) - 100.0);
    else
        formatParameterDisplay (index, text, capacity, v);
}
