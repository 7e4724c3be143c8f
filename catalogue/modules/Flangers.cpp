// "Flanger", "Flanger 2" and "Flanger Sync": per channel, a 4096-sample ring line read at two taps that
// swing in opposite directions around a base delay; the difference of the taps is the effect signal.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <cmath>

namespace
{
// The delay computed in updateFlangerParameter is capped at this same count, written there as
// 4096.0f, so the two must change together.
constexpr std::int32_t flangerLineSize = 4096;
// runFlangerChannel smooths with 0.995 * s + target, which settles at 200 times the target. This
// factor of about 1/200 cancels that gain, so the sweep settles at the LFO value times the width
// in samples: a width of 300 with the LFO held at 1 gives a target near 1.5 and a sweep near 300.
constexpr float sweepTargetScale = 0.004999995f;

// The line holds a pointer into its own storage once resetDelayLine has run. A state copied to
// another address would still point at the old samples until its lines are reset.
struct FlangerLine
{
    float storage[flangerLineSize];
    RingDelayLine line;
};

struct FlangerState
{
    FreeLfo left;
    FreeLfo right;
    float sweepLeft;
    float sweepRight;
    FlangerLine lineLeft;
    FlangerLine lineRight;
    // Width as a fraction of the delay. It is kept beside the parameters because working[4] is
    // overwritten with the swing in samples, and a later delay change needs the fraction again.
    float widthFactor;
    float rateIncrement;
    ParameterBlock<5> params;
};
static_assert (sizeof (FlangerState) == 32960);

struct FlangerSyncState
{
    // Must stay the first member: syncPhaseBlock hands out the address of the whole state as the
    // address of this block, and ModuleEntryPoints asserts the position.
    TempoSyncBlock sync;
    ModuleShape shape;
    float sweepLeft;
    float sweepRight;
    FlangerLine lineLeft;
    FlangerLine lineRight;
    float widthFactor;
    float phaseOffsetRight;
    ParameterBlock<5> params;
    float unused[2];
};
static_assert (sizeof (FlangerSyncState) == 33200);

// The rules of "Feedbk", "Delay" and "Width" shared by the three modules.
template <class State>
void updateFlangerParameter (State& s, int index, float feedbackScale)
{
    // On entry the slot for `index` holds the freshly mapped value, and the rules below replace it
    // in place. Each call therefore has to follow a new mapping; a second call on the same value
    // would scale it twice.
    float* w = s.params.working;
    if (index == 2)
        w[2] = w[2] * feedbackScale;
    else if (index == 3)
    {
        // The two factors multiply to about 512 samples per unit, so a mapped value of 2 gives
        // about 1024 samples and anything from about 8 upwards meets the cap.
        const float delay = (w[3] * 11.609978f) * 44.1f;
        w[3] = delay < 4096.0f ? delay : 4096.0f;
        // The swing depends on the delay, so it is redone here. During init index 3 is mapped
        // before index 4, while widthFactor is still zero; the swing gets its real value when
        // index 4 follows.
        w[4] = w[3] * s.widthFactor;
    }
    else if (index == 4)
    {
        // The 0.98 keeps the swing just short of the delay at a mapped width of 1: with a delay of
        // 1000 samples and the LFO at 1, the nearer tap stops about 20 samples away instead of
        // reaching zero.
        s.widthFactor = w[4] * 0.98f;
        w[4] = s.widthFactor * w[3];
    }
}

// Rewinds both lines and centres both sweeps, so the two taps start together at the base delay.
// The stored samples are not overwritten here.
template <class State>
void resetFlangerLines (State& s)
{
    resetDelayLine (s.lineLeft.line, s.lineLeft.storage, flangerLineSize);
    resetDelayLine (s.lineRight.line, s.lineRight.storage, flangerLineSize);
    s.sweepLeft = 0.0f;
    s.sweepRight = 0.0f;
}

// One channel of the two-tap engine. `difference` forms "Flanger" and "Flanger Sync"; otherwise the taps
// are weighted by the feedback and the result both sounds and recirculates ("Flanger 2").
void runFlangerChannel (FlangerLine& line, float& sweep, float target, float delay, float feedback, bool difference,
                        float* block, int channel, float mix)
{
    // The sweep feeds back into itself, so a NaN or infinity carried over from an earlier block
    // would never decay. It restarts from the centre instead.
    float s = std::isfinite (sweep) ? sweep : 0.0f;
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        float& sample = block[2 * n + channel];
        const float x = sample;
        // The target is constant for the whole block because the LFO is read once per block. This
        // one-pole filter turns the steps between blocks into a smooth glide; without it the taps
        // would jump at block borders.
        s = denormalGuard (0.995f * s + target);
        // Both taps are read before this sample is written, so the feedback is built from earlier
        // samples.
        const float a = readDelayTap (line.line, delay - s);
        const float b = readDelayTap (line.line, delay + s);
        float processed;
        if (difference)
        {
            // With the sweep at zero both taps read the same point and the effect vanishes,
            // leaving the input alone.
            const float effect = a - b;
            processed = effect * 0.707f + x;
            writeDelaySample (line.line, denormalGuard (effect * feedback + x));
        }
        else
        {
            // Here the feedback is also the depth of the effect: at zero the output equals the
            // input, however wide the sweep.
            processed = (x + feedback * a) - feedback * b;
            writeDelaySample (line.line, denormalGuard (processed));
        }
        sample = mix * processed + (1.0f - mix) * x;
    }
    sweep = s;
}

// Second selects three differences: the feedback scale (0.4 instead of 0.45), the recirculating
// form of the engine, and a delay that is used unsmoothed.
template <bool Second>
struct FreeFlanger
{
    using State = FlangerState;
    static constexpr const char* name = Second ? "Flanger 2" : "Flanger";
    static constexpr int count = 5;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return flangerParameters; }

    static void updateParameter (State& s, int index)
    {
        if (index == 1)
        {
            // The increment is also stored in the state so that reset can restore both LFOs
            // without mapping the parameter again.
            s.rateIncrement = lfoRateIncrement (s.params.working[1], 0.5f);
            for (FreeLfo* lfo : { &s.left, &s.right })
            {
                lfo->increment = s.rateIncrement;
                lfo->blockStep = 64.0f * s.rateIncrement;
            }
        }
        else
            updateFlangerParameter (s, index, Second ? 0.4f : 0.45f);
    }

    static void beforeParameters (State&) {}

    static void afterParameters (State& s)
    {
        // The shapes are installed here and not in reset, so init has to run before the first
        // process call.
        s.left.shape = moduleSineShape;
        s.right.shape = moduleSineShape;
        reset (s);
    }

    static void reset (State& s)
    {
        resetFlangerLines (s);
        s.left.phase = 0.0f;
        // The right LFO starts a quarter cycle ahead, which makes the two channels sweep apart.
        // Both share one increment, so the spacing holds.
        s.right.phase = 0.25f;
        for (FreeLfo* lfo : { &s.left, &s.right })
        {
            lfo->increment = s.rateIncrement;
            lfo->blockStep = 64.0f * s.rateIncrement;
        }
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        s.params.smooth (0, c);
        s.params.smooth (2, c);
        // "Flanger 2" skips this smoothing and takes the working delay below, so a delay change
        // applies in full from the next block, while the swing derived from it still glides
        // through smoothed[4].
        if (! Second)
            s.params.smooth (3, c);
        s.params.smooth (4, c);
        const float* S = s.params.smoothed;
        const float delay = Second ? s.params.working[3] : S[3];
        const float targetLeft = s.left.read() * S[4] * sweepTargetScale;
        const float targetRight = s.right.read() * S[4] * sweepTargetScale;
        runFlangerChannel (s.lineLeft, s.sweepLeft, targetLeft, delay, S[2], ! Second, block, 0, S[0]);
        runFlangerChannel (s.lineRight, s.sweepRight, targetRight, delay, S[2], ! Second, block, 1, S[0]);
        // The LFOs move on after both channels have run, so the first block after a reset uses
        // phases 0 and 0.25 themselves.
        s.left.advance();
        s.right.advance();
    }
};

// Has no oscillator of its own: the phase comes from the sync block, and the second parameter
// selects which division's phase to read.
struct FlangerSync
{
    using State = FlangerSyncState;
    static constexpr const char* name = "Flanger Sync";
    static constexpr int count = 5;
    static constexpr bool synced = true;
    static const EffectModuleParameter* rows() { return flangerSyncParameters; }

    static void updateParameter (State& s, int index)
    {
        // The division is taken from the working value in process, so nothing needs preparing when
        // it changes.
        if (index != 1)
            updateFlangerParameter (s, index, 0.4f);
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.shape = moduleTriangleShape;
        s.phaseOffsetRight = 0.25f;
        resetFlangerLines (s);
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        // Index 1 is left out because it selects a division; gliding between two selections would
        // pass through unrelated ones.
        for (int i : { 0, 2, 3, 4 })
            s.params.smooth (i, c);
        const float* S = s.params.smoothed;
        const float phase = s.sync.divisionPhase[tempoDivisionOf (s.params.working[1])];
        const float targetLeft = s.shape (phase) * S[4] * sweepTargetScale;
        // The sum may pass 1, which the shape lookup wraps: 0.9 + 0.25 reads the same entry as
        // 0.15.
        const float targetRight = s.shape (phase + s.phaseOffsetRight) * S[4] * sweepTargetScale;
        // Together with the 0.4 applied when the parameter is mapped, the loop receives 0.28 of
        // the mapped feedback.
        const float feedback = S[2] * 0.7f;
        runFlangerChannel (s.lineLeft, s.sweepLeft, targetLeft, S[3], feedback, true, block, 0, S[0]);
        runFlangerChannel (s.lineRight, s.sweepRight, targetRight, S[3], feedback, true, block, 1, S[0]);
    }
};
} // namespace

const EffectModuleDescriptor flangerModule = ModuleEntryPoints<FreeFlanger<false>>::descriptor (flangerParameters, 0,
                                                                                                noModuleGroups);
const EffectModuleDescriptor flangerTwoModule = ModuleEntryPoints<FreeFlanger<true>>::descriptor (flangerParameters, 0,
                                                                                                  noModuleGroups);
const EffectModuleDescriptor flangerSyncModule = ModuleEntryPoints<FlangerSync>::descriptor (flangerSyncParameters, 0,
                                                                                             noModuleGroups);
