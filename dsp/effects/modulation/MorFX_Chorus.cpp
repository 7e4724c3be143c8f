#include "dsp/effects/modulation/SweptDelayFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"
#include "dsp/effects/EffectConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far the pre-delay and depth the taps aim at may move per control step, in frames: the taps then read at
// most 3 % faster or slower than the line is written.
constexpr float delayMovePerStep = 0.015f * 256.0f;
// The fastest the chorus taps read against the writer: above the steepest sweep the LFO gives (2.65 %), so a
// step of Rate that speeds the LFO up while the depth is still wide turns into a short glide.
constexpr float chorusTapSpeed = 0.028f;
// The sweep's phase step per control step (256 frames), in radians per hertz of Rate at one frame a second
// (divided by the rate in use): the sweep turns at 677.2988 / (2 pi 256) = 0.421 of the Rate shown.
constexpr float chorusSweepRadiansPerHz = 677.2988f;
} // namespace

// ---------------------------------------------------------------------------------------------------------

MorFX_Chorus::MorFX_Chorus()
    : SweptEffect (readingShownTexts (mixRateDepthTable ("Chorus", { "Mix", nullptr, "Rate", "Depth", "Pre Del" }), { 4 }))
{
    applyStoredParameters();
}

void MorFX_Chorus::prepare()
{
    left.reset();
    right.reset();
    phaseLeft = phaseRight = 0.0f;
    clock.restart();
    line.prepare (std::max (8, static_cast<int> (sampleRate * 0.05f)));
}

void MorFX_Chorus::setRate (float v) noexcept
{
    cookRate (v, chorusSweepRadiansPerHz);
    cookDepth();
}

void MorFX_Chorus::cookDepth() noexcept
{
    depthSamples = chorusDepthFrames (storedValue (depthIndex), rateHz, sampleRate) * 0.5f;
}

void MorFX_Chorus::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: cookMix (v, 0.5f); break;
        case rateAlias:
        case rateIndex: setRate (v); break;
        case depthIndex: cookDepth(); break;
        case preDelayIndex: preDelaySamples = 1.0f + 0.024f * sampleRate * v; break;
        default: break;
    }
}

void MorFX_Chorus::controlUpdate() noexcept
{
    span.follow (preDelaySamples, depthSamples, delayMovePerStep);
    phaseLeft = wrapPhase (phaseLeft + phaseStep, twoPi);
    phaseRight = wrapPhase (phaseRight + 1.41f * phaseStep, twoPi);
    const float targetLeft = span.preDelay + (std::sin (phaseLeft) + 1.0f) * span.depth;
    const float targetRight = span.preDelay + (std::cos (phaseRight) + 1.0f) * span.depth;
    if (placeTaps)
    {
        // The first step after a rate change starts the taps where the sweep is.
        placeTaps = false;
        line.place (left, targetLeft);
        line.place (right, targetRight);
    }
    line.aim (left, targetLeft, controlStep, chorusTapSpeed);
    line.aim (right, targetRight, controlStep, chorusTapSpeed);
}

void MorFX_Chorus::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, {});
    if (blockSettles)
    {
        span.settle (preDelaySamples, depthSamples);
        placeTaps = true;
    }

    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            frame[0] = line.read (left) * wet.value + inL * dry.value;
            line.advance (left);
            frame[1] = line.read (right) * wet.value + inR * dry.value;
            line.advance (right);
            line.write (inL + inR);
            wet.advance();
            dry.advance();
        });
}

void MorFX_Chorus::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (index == preDelayIndex)
        writeText (text, capacity, "%4.1f ms", 24.0 * static_cast<double> (v));
    else
        formatParameterDisplay (index, text, capacity, v);
}

// ---------------------------------------------------------------------------------------------------------

MorFX_SpaceChorus::MorFX_SpaceChorus()
    : SweptEffect (readingShownTexts (
        mixRateDepthTable ("Space Chorus", { "Mix", nullptr, "Rate", "Depth", "Pre Del", "Crossover" }), { 4 }))
{
    applyStoredParameters();
}

void MorFX_SpaceChorus::prepare()
{
    const float rate = sampleRate;
    left.reset();
    right.reset();
    phase = 0.0f;
    bandLeft = lowLeft = bandRight = lowRight = 0.0f;
    clock.restart();
    const int length = std::max (8, static_cast<int> (rate * 0.1f));
    lineLeft.prepare (length);
    lineRight.prepare (length);
    // The crossover glides over 100 ms (twenty times the usual 5 ms): a step of it moves the tone between the
    // dry lows and the delayed highs, whose sum would otherwise jump while the line still holds the old split.
    crossoverNow.setRate (20.0f * rate);
}

void MorFX_SpaceChorus::setRate (float v) noexcept
{
    cookRate (v, 116.352f);
    cookDepth();
}

void MorFX_SpaceChorus::cookDepth() noexcept
{
    const float rateValue = storedValue (rateIndex);
    const float f = 0.7f * storedValue (depthIndex) + 0.3f;
    depthSamples = sweepDepthFrames (rateValue, f, sampleRate);
}

void MorFX_SpaceChorus::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex:
            wetTarget = v;
            dryTarget = dryShare (v);
            break;
        case rateAlias:
        case rateIndex: setRate (v); break;
        case depthIndex: cookDepth(); break;
        case preDelayIndex: preDelaySamples = 1.0f + 0.024f * sampleRate * v; break;
        // The two-integrator crossover turns unstable above a coefficient of 1 (low rates, top setting).
        case crossoverIndex: crossover = std::min ((10000.0f * v * v + 50.0f) / sampleRate, 1.0f); break;
        default: break;
    }
}

void MorFX_SpaceChorus::controlUpdate() noexcept
{
    span.follow (preDelaySamples, depthSamples, delayMovePerStep);
    phase = wrapPhase (phase + phaseStep, 2.0f);
    const float tri = phase <= 1.0f ? phase : 2.0f - phase;
    lineLeft.aim (left, span.preDelay + span.depth * tri, controlStep);
    lineLeft.aim (right, span.preDelay + span.depth - span.depth * tri, controlStep);
}

void MorFX_SpaceChorus::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget } }, { { &crossoverNow, crossover } });
    if (blockSettles)
        span.settle (preDelaySamples, depthSamples);

    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            const float tapL = lineLeft.read (left);
            lineLeft.advance (left);
            const float tapR = lineRight.read (right);
            lineRight.advance (right);

            const float k = crossoverNow.next();
            const float highL = inL - lowLeft - bandLeft;
            bandLeft += k * highL;
            lowLeft += k * bandLeft;
            lineLeft.write (highL);
            frame[0] = (tapR - tapL + lowLeft) * wet.value + inL * dry.value;

            const float highR = inR - lowRight - bandRight;
            bandRight += k * highR;
            lowRight += k * bandRight;
            lineRight.write (highR);
            frame[1] = (tapL - tapR + lowRight) * wet.value + inR * dry.value;

            wet.advance();
            dry.advance();
        });
}

void MorFX_SpaceChorus::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (index == preDelayIndex)
        writeText (text, capacity, "%4.1f ms", 24.0 * static_cast<double> (v));
    else
        formatParameterDisplay (index, text, capacity, v);
}
