#pragma once

#include "dsp/common/UnitValue.h"
#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/modulation/ModulationLaws.h"

// Base of the effects whose LFO sweeps a delay or an all-pass chain from the Mix, Rate and Depth parameters of
// `MorFX::mixRateDepthTable` (choruses, ensemble, flangers, phasers; the step flanger has Sync in the second
// place): the names of those parameters, the rate with the LFO's phase step, and the wet and dry gains the effect
// ramps over each block toward the targets its Mix sets (by the shared law, `cookMix`, or by its own).
class SweptEffect : public MorFX
{
public:
    enum SweptParameter
    {
        mixIndex = 0,
        rateAlias = 1, // the older place of Rate: both set it
        rateIndex = 2,
        depthIndex = 3,
    };

    float getRateHz() const noexcept { return rateHz; }

protected:
    using MorFX::MorFX;

    // Cooks Rate by the shared law, and the LFO's phase per control step: `phasePerHz` times the rate over the
    // sample rate.
    void cookRate (float v, float phasePerHz) noexcept
    {
        rateHz = rateLawHz (unitValue (v));
        phaseStep = phasePerHz * rateHz / sampleRate;
    }

    // Cooks Mix by the shared law: the dry share, and the wet share scaled by `wetScale`.
    void cookMix (float v, float wetScale) noexcept
    {
        dryTarget = dryShare (v);
        wetTarget = wetShare (v) * wetScale;
    }

    float rateHz = 1.0f, phaseStep = 0.0f;
    float wetTarget = 0.0f, dryTarget = 1.0f;
    BlockRamp wet, dry;
};
