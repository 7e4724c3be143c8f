// "Autopan" and "Autopan Sync": each channel's gain follows the same LFO shape half a cycle apart, so one
// side rises while the other falls.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleHelpers.h"
#include "catalogue/modules/ModuleParameterRows.h"

namespace
{

// Running channel gains, kept between blocks so that the smoothing in applyPanGains continues
// without a jump.
struct PanGains
{
    float left;
    float right;
};

// Each gain is a one-pole smoother fed a step that is constant for the block, which turns the
// LFO's block-by-block jumps into ramps. It settles at step / 0.05, so a step of 0.05 leads to a
// gain of 1, and after 64 frames under 4 percent of the old gain remains.
void applyPanGains (float* block, PanGains& gains, float stepLeft, float stepRight, float mix)
{
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        float& left = block[2 * n];
        float& right = block[2 * n + 1];
        gains.left = gains.left * 0.95f + stepLeft;
        // With gain 0.5 and mix 0.5 a sample of 1 becomes 0.25 + 0.5 = 0.75; a mix of 0 leaves it
        // as it was.
        left = left * gains.left * mix + left * (1.0f - mix);
        gains.right = gains.right * 0.95f + stepRight;
        right = right * gains.right * mix + right * (1.0f - mix);
    }
}

float panStep (float lfoValue)
{
    // Shifts the bipolar LFO to a gain that is not negative: -1 gives 0, 0 gives half the scale
    // and 1 gives the full scale.
    return (lfoValue + 1.0f) * 0.5f * lfoGainStepScale;
}

struct AutopanState
{
    FreeLfo left;
    FreeLfo right;
    PanGains gains;
    float increment;
    ParameterBlock<2> params;
    float unused[110];
};
static_assert (sizeof (AutopanState) == 536);

struct Autopan
{
    using State = AutopanState;
    static constexpr const char* name = "Autopan";
    static constexpr int count = 2;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return autopanParameters; }

    static void updateParameter (State& s, int index)
    {
        if (index != 1)
            return;
        s.increment = lfoRateIncrement (s.params.working[1], 0.65f);
        // Process reads the LFOs once per block, so they advance by 64 frames at a time. Both get
        // the same step and keep their phases, which preserves the half-cycle offset through a
        // rate change.
        s.left.blockStep = s.right.blockStep = 64.0f * s.increment;
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    // Builds both LFOs from s.increment, so parameter 1 must have been converted before this runs.
    static void reset (State& s)
    {
        s.left = FreeLfo { 0.0f, 64.0f * s.increment, s.increment, moduleSineShape };
        s.right = FreeLfo { 0.5f, 64.0f * s.increment, s.increment, moduleSineShape };
        // Starting from zero makes the panned signal fade in over the first frames.
        s.gains = PanGains { 0.0f, 0.0f };
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float mix = s.params.smooth (0, moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        // Both LFOs are read before they advance, so the first block after a reset uses the start
        // phases 0 and 0.5.
        applyPanGains (block, s.gains, panStep (s.left.read()), panStep (s.right.read()), mix);
        s.left.advance();
        s.right.advance();
    }
};

struct AutopanSyncState
{
    TempoSyncBlock sync;
    SyncedLfoState lfo;
    PanGains gains;
    ParameterBlock<2> params;
};
static_assert (sizeof (AutopanSyncState) == 344);

struct AutopanSync
{
    using State = AutopanSyncState;
    static constexpr const char* name = "Autopan Sync";
    static constexpr int count = 2;
    static constexpr bool synced = true;
    static const EffectModuleParameter* rows() { return autopanSyncParameters; }

    // The new division is only requested here; the LFO is restarted by reset and snap, not by a
    // parameter change.
    static void updateParameter (State& s, int index)
    {
        if (index == 1)
            requestSyncedDivision (s.lfo, s.params.working[1]);
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.gains = PanGains { 0.0f, 0.0f };
        resetSyncedLfo (s.lfo, s.params.working[1], moduleSineShape);
        s.params.snap();
    }

    // Restarts the LFO as reset does but leaves the running gains alone, so they glide to the new
    // position.
    static void snap (State& s)
    {
        s.params.snap();
        resetSyncedLfo (s.lfo, s.params.working[1], moduleSineShape);
    }

    static void process (State& s, float* block)
    {
        const float mix = s.params.smooth (0, moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        // A single LFO advances once and is then read at two offsets, so the channels cannot drift
        // apart. Advancing after the first read would give the two channels different positions.
        advanceSyncedLfo (s.lfo);
        const float left = readSyncedLfo (s.sync, s.lfo, 0.0f);
        const float right = readSyncedLfo (s.sync, s.lfo, 0.5f);
        applyPanGains (block, s.gains, panStep (left), panStep (right), mix);
    }
};
} // namespace

const EffectModuleDescriptor autopanModule = ModuleEntryPoints<Autopan>::descriptor (autopanParameters, 0,
                                                                                     noModuleGroups);
const EffectModuleDescriptor autopanSyncModule = ModuleEntryPoints<AutopanSync>::descriptor (autopanSyncParameters, 0,
                                                                                             noModuleGroups);
