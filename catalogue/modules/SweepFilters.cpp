// "HP Filter Sweep", "LP Filter Sweep", "HP Filter Sync" and "LP Filter Sync": an LFO sweeps a mono kernel
// per channel between a low and a high position, mixed with the input.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <algorithm>
#include <type_traits>

namespace
{
constexpr float sweepScale = 0.49649322f; // 0.49649322032928467

float sweepPosition (float lfoValue, float low, float high)
{
    const float u = (lfoValue + 1.0f) * 0.5f;
    return ((1.0f - u) * low + u * high) * sweepScale + sweepScale;
}

// The block still holds the dry signal here, and each element is read before it is overwritten, so
// the caller must not have stored wet samples in it beforehand.
void mixWet (float* block, const float* filteredLeft, const float* filteredRight, float mix)
{
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        block[2 * n] = mix * filteredLeft[n] + (1.0f - mix) * block[2 * n];
        block[2 * n + 1] = mix * filteredRight[n] + (1.0f - mix) * block[2 * n + 1];
    }
}

struct SweepState
{
    // Kept outside the two LFOs because beforeParameters clears them; reset copies the rate back
    // from here.
    float increment;
    FilterSlot leftSlot;
    FreeLfo leftLfo;
    FilterSlot rightSlot;
    FreeLfo rightLfo;
    ParameterBlock<5> params;
};
static_assert (sizeof (SweepState) == 568);

template <bool HighPass>
struct SweepFilter
{
    using State = SweepState;
    static constexpr const char* name = HighPass ? "HP Filter Sweep" : "LP Filter Sweep";
    static constexpr int count = 5;
    static constexpr bool synced = false;
    static constexpr int type = HighPass ? 3 : 1;
    static const EffectModuleParameter* rows() { return HighPass ? highPassSweepParameters : lowPassSweepParameters; }

    // Index 4 is the only parameter needing conversion when it changes; process reads the others
    // through the smoothed array. Both LFOs get the same step, and since they are also reset and
    // advanced together, the channels stay in phase.
    static void updateParameter (State& s, int index)
    {
        if (index != 4)
            return;
        s.increment = lfoRateIncrement (s.params.working[4], 0.5f);
        s.leftLfo.increment = s.rightLfo.increment = s.increment;
        // The LFOs move once per block, so their step is 64 frames' worth of the per-frame
        // increment.
        s.leftLfo.blockStep = s.rightLfo.blockStep = 64.0f * s.increment;
    }

    static void pushResonance (State& s)
    {
        // The low-pass kernel gets a reduced resonance, for example 0.42 for a parameter value of
        // 0.5.
        const float resonance = HighPass ? s.params.smoothed[3] : 0.84f * s.params.smoothed[3];
        setSlotResonance (s.leftSlot, resonance);
        setSlotResonance (s.rightSlot, resonance);
    }

    static void beforeParameters (State& s)
    {
        s.leftLfo = FreeLfo { 0.0f, 0.0f, 0.0f, moduleSineShape };
        s.rightLfo = FreeLfo { 0.0f, 0.0f, 0.0f, moduleSineShape };
    }

    static void afterParameters (State& s) { reset (s); }

    // Restarts filters and LFO phases. The slots start with the raw low position and raw
    // resonance: pushResonance replaces the resonance at the end, and process replaces the cutoff
    // before the first block is filtered. snap has to precede pushResonance, which reads the
    // smoothed values.
    static void reset (State& s)
    {
        const float* w = s.params.working;
        initFilterSlot (s.leftSlot, type, 1, false, w[1], w[3], 0.0f);
        initFilterSlot (s.rightSlot, type, 1, false, w[1], w[3], 0.0f);
        for (FreeLfo* lfo : { &s.leftLfo, &s.rightLfo })
        {
            lfo->increment = s.increment;
            lfo->phase = 0.0f;
            lfo->blockStep = 64.0f * s.increment;
        }
        s.params.snap();
        pushResonance (s);
    }

    // Jumps the parameters to their targets but leaves filter memory and LFO phase alone, unlike
    // reset.
    static void snap (State& s)
    {
        s.params.snap();
        pushResonance (s);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float mix = s.params.smooth (0, c);
        const float low = s.params.smooth (1, c);
        const float high = s.params.smooth (2, c);
        // The old value must be saved before smooth overwrites it. Resonance is pushed only while
        // it is still moving, and the negated equality also lets a NaN through as a change.
        const float previous = s.params.smoothed[3];
        if (! (s.params.smooth (3, c) == previous))
            pushResonance (s);

        // The cutoff is written straight into the slot, so updateCoefficients has to follow before
        // any audio runs. One position holds for the whole block.
        s.leftSlot.cutoff = sweepPosition (s.leftLfo.read(), low, high);
        s.leftSlot.updateCoefficients (&s.leftSlot);
        s.rightSlot.cutoff = sweepPosition (s.rightLfo.read(), low, high);
        s.rightSlot.updateCoefficients (&s.rightSlot);

        // The slots filter mono buffers in place, so the channels are split out and the
        // interleaved block is left dry for mixWet.
        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        for (int n = 0; n < moduleBlockFrames; ++n)
        {
            left[n] = block[2 * n];
            right[n] = block[2 * n + 1];
        }
        s.leftSlot.processBlock (&s.leftSlot, left);
        s.rightSlot.processBlock (&s.rightSlot, right);
        mixWet (block, left, right, mix);
        // Advancing after the read means the first block after a reset is filtered at phase 0.
        s.leftLfo.advance();
        s.rightLfo.advance();
    }
};

struct LowPassSyncState
{
    TempoSyncBlock sync;
    FilterSlot leftSlot;
    FilterSlot rightSlot;
    SyncedLfoState lfo;
    ParameterBlock<5> params;
};
static_assert (sizeof (LowPassSyncState) == 816);

struct HighPassSyncState
{
    TempoSyncBlock sync;
    FilterSlot leftSlot;
    FilterSlot rightSlot;
    SyncedLfoState lfo;
    ParameterBlock<5> params;
    float unused[2];
};
static_assert (sizeof (HighPassSyncState) == 824);

// Unlike SweepFilter, one LFO drives both channels, and the two variants treat resonance
// differently: the high-pass smooths it per block in process, while the low-pass applies it
// directly in updateParameter.
template <bool HighPass>
struct SyncFilter
{
    using State = std::conditional_t<HighPass, HighPassSyncState, LowPassSyncState>;
    static constexpr const char* name = HighPass ? "HP Filter Sync" : "LP Filter Sync";
    static constexpr int count = 5;
    static constexpr bool synced = true;
    static constexpr int type = HighPass ? 3 : 11;
    static const EffectModuleParameter* rows() { return filterSyncParameters; }

    static void updateParameter (State& s, int index)
    {
        if (index == 4)
            requestSyncedDivision (s.lfo, s.params.working[4]);
        else if (index == 3 && ! HighPass)
        {
            setSlotResonance (s.leftSlot, 0.84f * s.params.working[3]);
            setSlotResonance (s.rightSlot, 0.84f * s.params.working[3]);
        }
    }

    static void pushResonance (State& s)
    {
        if constexpr (HighPass)
        {
            setSlotResonance (s.leftSlot, s.params.smoothed[3]);
            setSlotResonance (s.rightSlot, s.params.smoothed[3]);
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        const float* w = s.params.working;
        initFilterSlot (s.leftSlot, type, 1, false, w[1], w[3], 0.0f);
        initFilterSlot (s.rightSlot, type, 1, false, w[1], w[3], 0.0f);
        s.params.snap();
        pushResonance (s);
        resetSyncedLfo (s.lfo, s.params.working[4], moduleTriangleShape);
    }

    // Also restarts the synced LFO, which the free-running sweep does not do in its snap.
    static void snap (State& s)
    {
        s.params.snap();
        pushResonance (s);
        resetSyncedLfo (s.lfo, s.params.working[4], moduleTriangleShape);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float mix = s.params.smooth (0, c);
        const float low = s.params.smooth (1, c);
        const float high = s.params.smooth (2, c);
        if constexpr (HighPass)
        {
            const float previous = s.params.smoothed[3];
            if (! (s.params.smooth (3, c) == previous))
                pushResonance (s);
        }

        // The synced LFO is advanced before it is read, the reverse of the order in SweepFilter.
        advanceSyncedLfo (s.lfo);
        const float position = sweepPosition (readSyncedLfo (s.sync, s.lfo, 0.0f), low, high);
        s.leftSlot.cutoff = position;
        s.leftSlot.updateCoefficients (&s.leftSlot);
        s.rightSlot.cutoff = position;
        s.rightSlot.updateCoefficients (&s.rightSlot);

        for (int n = 0; n < moduleBlockFrames; ++n)
        {
            // The kernels overwrite these copies, so the block still supplies the dry sample for
            // the mix below.
            float left = block[2 * n];
            float right = block[2 * n + 1];
            s.leftSlot.processSample (&s.leftSlot, &left);
            s.rightSlot.processSample (&s.rightSlot, &right);
            block[2 * n] = mix * left + (1.0f - mix) * block[2 * n];
            block[2 * n + 1] = mix * right + (1.0f - mix) * block[2 * n + 1];
        }
    }
};
} // namespace

const EffectModuleDescriptor highPassSweepModule = ModuleEntryPoints<SweepFilter<true>>::descriptor (
    highPassSweepParameters, 0, noModuleGroups);
const EffectModuleDescriptor lowPassSweepModule = ModuleEntryPoints<SweepFilter<false>>::descriptor (
    lowPassSweepParameters, 0, noModuleGroups);
// Both sync modules share one parameter table, so a change to its rows affects the high-pass and
// the low-pass alike; the sweep modules have a table each.
const EffectModuleDescriptor highPassSyncModule = ModuleEntryPoints<SyncFilter<true>>::descriptor (filterSyncParameters,
                                                                                                   0, noModuleGroups);
const EffectModuleDescriptor lowPassSyncModule = ModuleEntryPoints<SyncFilter<false>>::descriptor (filterSyncParameters,
                                                                                                   0, noModuleGroups);
