// "Tremolo" and "Tremolo Sync": one LFO, pushed from a sine toward a square, sets a gain target between 0
// and 1 that a one-pole smoother follows per sample; the same gain scales both channels.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleHelpers.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <cstdint>

namespace
{

// Gain target step of an LFO value and squaring factor.
float tremoloStep (float lfoValue, float squaring)
{
    // A factor of 1 keeps the LFO shape. At 11 anything beyond about 0.091 either way is clamped,
    // which leaves a near square; an LFO value of 0.05 becomes 0.55 and then 0.775 before the
    // final scale.
    float v = lfoValue * squaring;
    v = v > 1.0f ? 1.0f : v;
    v = v < -1.0f ? -1.0f : v;
    // The smoother in applyTremoloGain settles at step / 0.05, so this scale and the 0.95 there
    // depend on each other and must change together.
    return (v + 1.0f) * 0.5f * lfoGainStepScale;
}

// Takes the gain of the previous block and returns the last one, which the caller must store so
// that the gain runs on without a step at the block edge.
float applyTremoloGain (float* block, float gain, float step, float mix)
{
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        // The gain covers about half the remaining distance in 14 frames, which rounds off both
        // the square edges and the once-per-block steps of the LFO.
        gain = denormalGuard (gain * 0.95f + step);
        float& left = block[2 * n];
        float& right = block[2 * n + 1];
        // Mix acts as depth: at a gain of 0.5 and a mix of 0.5 the sample is scaled by 0.75.
        left = left * gain * mix + left * (1.0f - mix);
        right = right * gain * mix + right * (1.0f - mix);
    }
    return gain;
}

struct TremoloState
{
    float phase;
    float blockStep;
    float increment;
    float reserved;
    ModuleShape shape;
    float gainState;
    float reserved2;
    ParameterBlock<3> params;
};
static_assert (sizeof (TremoloState) == 80);

struct Tremolo
{
    using State = TremoloState;
    static constexpr const char* name = "Tremolo";
    static constexpr int count = 3;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return tremoloParameters; }

    // Index 2 turns raw 0 to 1 into a squaring factor of 1 to 11 in place, so it must start from
    // the raw value. process reads that factor unsmoothed.
    static void updateParameter (State& s, int index)
    {
        if (index == 1)
        {
            s.increment = lfoRateIncrement (s.params.working[1], 0.65f);
            s.blockStep = 64.0f * s.increment;
        }
        else if (index == 2)
            s.params.working[2] = s.params.working[2] * 10.0f + 1.0f;
    }

    static void beforeParameters (State&) {}

    // process calls through s.shape, so it has to be set before the first block.
    static void afterParameters (State& s)
    {
        s.shape = moduleSineShape;
        reset (s);
    }

    // The gain restarts at 0, so the wet part fades in; snap leaves both gain and phase alone.
    static void reset (State& s)
    {
        s.phase = 0.0f;
        s.gainState = 0.0f;
        s.blockStep = 64.0f * s.increment;
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float mix = s.params.smooth (0, c);
        const float step = tremoloStep (s.shape (s.phase), s.params.working[2]);
        s.gainState = applyTremoloGain (block, s.gainState, step, mix);
        s.phase += s.blockStep;
        // One subtraction is enough for steps below 1: 0.9 + 0.3 wraps to 0.2. The check below
        // sends whatever is still out of range, NaN included, back to 0.
        if (s.phase >= 1.0f)
            s.phase -= 1.0f;
        if (! (s.phase >= 0.0f && s.phase < 1.0f))
            s.phase = 0.0f;
    }
};

struct TremoloSyncState
{
    TempoSyncBlock sync;
    SyncedLfoState lfo;
    float gainState;
    ParameterBlock<3> params;
};
static_assert (sizeof (TremoloSyncState) == 360);

struct TremoloSync
{
    using State = TremoloSyncState;
    static constexpr const char* name = "Tremolo Sync";
    static constexpr int count = 3;
    static constexpr bool synced = true;
    static const EffectModuleParameter* rows() { return tremoloSyncParameters; }

    static void updateParameter (State& s, int index)
    {
        if (index == 1)
            requestSyncedDivision (s.lfo, s.params.working[1]);
        else if (index == 2)
            s.params.working[2] = s.params.working[2] * 10.0f + 1.0f;
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.gainState = 0.0f;
        resetSyncedLfo (s.lfo, s.params.working[1], moduleSineShape);
        s.params.snap();
    }

    // Restarts the LFO as well as the parameters but keeps gainState, so the smoother glides from
    // the current gain to the new target.
    static void snap (State& s)
    {
        s.params.snap();
        resetSyncedLfo (s.lfo, s.params.working[1], moduleSineShape);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float mix = s.params.smooth (0, c);
        // Advanced before the read, while Tremolo reads its phase first and then steps it.
        advanceSyncedLfo (s.lfo);
        const float step = tremoloStep (readSyncedLfo (s.sync, s.lfo, 0.0f), s.params.working[2]);
        s.gainState = applyTremoloGain (block, s.gainState, step, mix);
    }
};
} // namespace

const EffectModuleDescriptor tremoloModule = ModuleEntryPoints<Tremolo>::descriptor (tremoloParameters, 0,
                                                                                     noModuleGroups);
const EffectModuleDescriptor tremoloSyncModule = ModuleEntryPoints<TremoloSync>::descriptor (tremoloSyncParameters, 0,
                                                                                             noModuleGroups);
