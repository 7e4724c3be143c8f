// "Phaser 1", "Phaser 2" and "Phaser Sync": per channel, 14 first-order allpass sections sharing one
// coefficient that an LFO sets once per block, added to the dry signal. "Phaser 1" also sweeps a formant
// filter against the coefficient; "Phaser Sync" reads a tempo-synced triangle.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <cmath>

namespace
{
constexpr int phaserSections = 14;

// Runs 64 samples through the cascade in place; a non-finite state starts again from silence.
void phaserAllpassCascade (float* states, float a, float* samples)
{
    // A NaN or infinity would circulate in the recursion for good, so each state is checked once
    // per block. Only the affected section is cleared; the others keep their signal.
    for (int i = 0; i < phaserSections; ++i)
        if (! std::isfinite (states[i]))
            states[i] = 0.0f;
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        float x = samples[k];
        for (int i = 0; i < phaserSections; ++i)
        {
            // Each section has gain 1 at every frequency and turns the phase from 0 at DC to half
            // a cycle at Nyquist. Fourteen of them turn it by seven full cycles, so adding the dry
            // signal gives seven notches, whose positions move with a.
            const float y = states[i] - a * x;
            states[i] = denormalGuard (a * y + x);
            x = y;
        }
        samples[k] = x;
    }
}

// Maps an LFO value of -1..1 to 0.19..0.99, with 0 giving 0.59. The result must stay below 1 in
// magnitude, or the allpass recursion would no longer decay.
float phaserCoefficient (float v)
{
    return ((v + 1.0f) * 0.5f) * 0.8f + 0.19f;
}

struct PhaserCascades
{
    float states[2][phaserSections];
};

// Steps 5 to 7 shared by the three modules; `filter` runs on each channel's cascade output.
template <class Filter>
void runPhaser (PhaserCascades& cascades, float* block, float aLeft, float aRight, float wet, Filter&& filter)
{
    // The channels are worked on in copies, because the mix at the end still needs the untouched
    // dry samples in the block.
    float channels[2][moduleBlockFrames];
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        channels[0][k] = block[2 * k];
        channels[1][k] = block[2 * k + 1];
    }
    phaserAllpassCascade (cascades.states[0], aLeft, channels[0]);
    filter (0, channels[0]);
    phaserAllpassCascade (cascades.states[1], aRight, channels[1]);
    filter (1, channels[1]);
    const float dry = 1.0f - wet;
    for (int k = 0; k < moduleBlockFrames; ++k)
        for (int c = 0; c < 2; ++c)
        {
            const float x = block[2 * k + c];
            // Wet 0 returns x unchanged. With wet 1, a dry sample and a cascade sample of 1 each
            // give 1.414, and two that cancel give 0.
            block[2 * k + c] = ((x + channels[c][k]) * 0.707f) * wet + x * dry;
        }
}

template <int SlotCount>
struct FreePhaserState
{
    PhaserCascades cascades;
    float rateIncrement;
    FreeLfo left;
    FreeLfo right;
    FilterSlot slots[SlotCount];
    ParameterBlock<2> params;
};
static_assert (sizeof (FreePhaserState<2>) == 632);
static_assert (sizeof (FreePhaserState<4>) == 1064);

template <bool Formant>
struct FreePhaser
{
    using State = FreePhaserState<Formant ? 2 : 4>;
    static constexpr const char* name = Formant ? "Phaser 1" : "Phaser 2";
    static constexpr int count = 2;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return phaserParameters; }

    // Both LFOs get the same rate, so the quarter cycle between the channels persists. The block
    // step is 64 increments because the LFOs move once per block of 64 frames.
    static void setIncrements (State& s)
    {
        for (FreeLfo* lfo : { &s.left, &s.right })
        {
            lfo->increment = s.rateIncrement;
            lfo->blockStep = 64.0f * s.rateIncrement;
        }
    }

    // Only the rate needs converting here; the wet gain, parameter 0, is picked up by the
    // smoothing in process.
    static void updateParameter (State& s, int index)
    {
        if (index == 1)
        {
            s.rateIncrement = lfoRateIncrement (s.params.working[1], 0.5f);
            setIncrements (s);
        }
    }

    static void beforeParameters (State& s)
    {
        s.left.shape = moduleSineShape;
        s.right.shape = moduleSineShape;
        s.left.phase = 0.0f;
        s.right.phase = 0.25f;
    }

    static void afterParameters (State& s) { reset (s); }

    // Clears the cascades, puts the LFOs back to their starting phases and ends any smoothing. It
    // only copies rateIncrement to the LFOs, so updateParameter must have computed it from
    // parameter 1 before.
    static void reset (State& s)
    {
        if constexpr (Formant)
        {
            for (FilterSlot& slot : s.slots)
                initFilterSlot (slot, 12, 1, false, 0.0f, 0.3f, 0.0f);
        }
        else
        {
            // Bound for the layout's sake; nothing runs them.
            for (int c = 0; c < 2; ++c)
            {
                initFilterSlot (s.slots[c], 3, 0, false, cutoffPosition (80.0f), 0.0f, 0.0f);
                initFilterSlot (s.slots[2 + c], 1, 0, false, cutoffPosition (24000.0f), 0.0f, 0.0f);
            }
        }
        s.cascades = PhaserCascades {};
        s.left.phase = 0.0f;
        s.right.phase = 0.25f;
        setIncrements (s);
        s.params.snap();
    }

    // Ends the smoothing only; the LFO phases and the cascades run on.
    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float wet = s.params.smooth (0, moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        // Read before the LFOs advance at the end of the block, so the first block after a reset
        // uses phases 0 and 0.25 exactly.
        const float v[2] = { s.left.read(), s.right.read() };
        if constexpr (Formant)
        {
            for (int c = 0; c < 2; ++c)
            {
                // Moves against the allpass coefficient: an LFO value of 1 gives cutoff 0.19 while
                // the coefficient is 0.99, and -1 gives about 0.534 while the coefficient is 0.19.
                s.slots[c].cutoff = ((1.0f - v[c]) * 0.5f) * 0.3440998f + 0.19f;
                // The cutoff is written straight into the slot, so the coefficients have to be
                // refreshed before processBlock runs on this block.
                s.slots[c].updateCoefficients (&s.slots[c]);
            }
        }
        runPhaser (s.cascades, block, phaserCoefficient (v[0]), phaserCoefficient (v[1]), wet,
                   [&] (int c, float* samples)
                   {
                       if constexpr (Formant)
                           s.slots[c].processBlock (&s.slots[c], samples);
                   });
        s.left.advance();
        s.right.advance();
    }
};

struct PhaserSyncState
{
    TempoSyncBlock sync;
    PhaserCascades cascades;
    SyncedLfoState lfo;
    ParameterBlock<2> params;
};
static_assert (sizeof (PhaserSyncState) == 448);

struct PhaserSync
{
    using State = PhaserSyncState;
    static constexpr const char* name = "Phaser Sync";
    static constexpr int count = 2;
    static constexpr bool synced = true;
    static const EffectModuleParameter* rows() { return phaserSyncParameters; }

    // The division is handed to the LFO as a request instead of being turned into an increment as
    // in FreePhaser.
    static void updateParameter (State& s, int index)
    {
        if (index == 1)
            requestSyncedDivision (s.lfo, s.params.working[1]);
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.cascades = PhaserCascades {};
        snap (s);
    }

    // Unlike the snap of FreePhaser this also resets the LFO, from the current working division,
    // so the sweep does not carry on from its earlier state.
    static void snap (State& s)
    {
        s.params.snap();
        resetSyncedLfo (s.lfo, s.params.working[1], moduleTriangleShape);
    }

    static void process (State& s, float* block)
    {
        const float wet = s.params.smooth (0, moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        // Advanced once for both channels and before the reads, so left and right see the same LFO
        // state and differ only by the quarter-cycle offset.
        advanceSyncedLfo (s.lfo);
        const float vLeft = readSyncedLfo (s.sync, s.lfo, 0.0f);
        const float vRight = readSyncedLfo (s.sync, s.lfo, 0.25f);
        runPhaser (s.cascades, block, phaserCoefficient (vLeft), phaserCoefficient (vRight), wet, [] (int, float*) {});
    }
};
} // namespace

const EffectModuleDescriptor phaserOneModule = ModuleEntryPoints<FreePhaser<true>>::descriptor (phaserParameters, 0,
                                                                                                noModuleGroups);
const EffectModuleDescriptor phaserTwoModule = ModuleEntryPoints<FreePhaser<false>>::descriptor (phaserParameters, 0,
                                                                                                 noModuleGroups);
const EffectModuleDescriptor phaserSyncModule = ModuleEntryPoints<PhaserSync>::descriptor (phaserSyncParameters, 0,
                                                                                           noModuleGroups);
