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
// How far the depth the taps aim at may move per control step (3 % of the read speed, as the choruses).
constexpr float delayMovePerStep = 0.03f * 32.0f;
} // namespace

MorFX_Ensemble::MorFX_Ensemble()
    : SweptEffect ({ { kindMix, kindPercent, kindRate, kindDepth },
                     { 0.5f, 0.0f, 0.5f, 0.5f },
                     "Ensemble",
                     { "Mix", nullptr, "Rate", "Depth", "Shimmer", "Width" } })
{
    applyStoredParameters();
}

void MorFX_Ensemble::prepare()
{
    for (auto& tap : taps)
        tap.reset();
    phase = 0.0f;
    clock.restart();
    line.prepare (std::max (8, static_cast<int> (sampleRate * 0.05f)));
}

void MorFX_Ensemble::setRate (float v) noexcept
{
    cookRate (v, 169.3247f);
    cookDepth();
}

void MorFX_Ensemble::cookDepth() noexcept
{
    depthSamples = chorusDepthFrames (storedValue (depthIndex), rateHz, sampleRate) * 0.25f;
}

void MorFX_Ensemble::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex: cookMix (v, 0.2f); break;
        case rateAlias:
        case rateIndex: setRate (v); break;
        case depthIndex: cookDepth(); break;
        case shimmerIndex: shimmer = 0.25f * v * v; break;
        case widthIndex: width = 1.2f * v; break;
        default: break;
    }
}

void MorFX_Ensemble::controlUpdate() noexcept
{
    // The taps sit at up to (2 shimmer + 2.5) times the depth: the depth moves at most that much slower, so that
    // no tap reads faster or slower than the bounded speed while a Depth step plays out.
    depthNow = approachBy (depthNow, depthSamples, delayMovePerStep / (2.0f * shimmerNow + 2.5f));
    // The shimmer scales the depth: its steps move at the same bounded speed, measured in frames of delay.
    const float most = depthNow > 1.0f ? delayMovePerStep / depthNow : delayMovePerStep;
    shimmerNow = approachBy (shimmerNow, shimmer, most);
    phase = wrapPhase (phase + phaseStep, twoPi);
    const float d = depthNow, s = shimmerNow;
    const float p2 = phase + 2.0f, p3 = phase + 4.0f;
    line.aim (taps[0], d * ((std::sin (9.0f * phase) + 1.0f) * s + std::sin (phase) + 1.5f), controlStep);
    line.aim (taps[1], d * ((std::sin (8.0f * p2) + 1.0f) * s + std::sin (p2) + 1.5f), controlStep);
    line.aim (taps[2], d * ((std::sin (7.0f * p3) + 1.0f) * s + std::sin (p3) + 1.0f), controlStep);
}

void MorFX_Ensemble::render (float* frames, int count, double, bool*)
{
    // The gains and the width ramp over the block, so that a step of Mix or Width does not click.
    followTargets (blockSettles, count, { { &wet, wetTarget }, { &dry, dryTarget }, { &widthNow, width } }, {});
    if (blockSettles)
    {
        depthNow = depthSamples;
        shimmerNow = shimmer;
    }

    clock.run (
        frames, count, controlStep, [this] { controlUpdate(); },
        [&] (float* frame, float inL, float inR) noexcept
        {
            line.write (inL + inR);
            float t[3];
            for (int k = 0; k < 3; ++k)
            {
                t[k] = line.read (taps[k]);
                line.advance (taps[k]);
            }
            const float sum = t[0] + t[1] + t[2];
            const float diff = (t[0] - t[1]) * widthNow.value;
            frame[0] = (sum + diff) * wet.value + inL * dry.value;
            frame[1] = (sum - diff) * wet.value + inR * dry.value;
            wet.advance();
            dry.advance();
            widthNow.advance();
        });
}

void MorFX_Ensemble::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    formatParameterDisplay (index, text, capacity, value);
}
