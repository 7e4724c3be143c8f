// "Delay Mono", "Delay Mono Sync", "Delay Stereo" and "Delay Sync": plain echoes whose fed-back copy passes
// a one-pole low-pass set by "Damping"; a time change goes through a per-block fade.
#include "catalogue/modules/DelayLines.h"
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <cmath>

namespace
{
// One fade serves all lines, so both channels of a stereo delay share the same time.
template <bool Stereo, bool Synced>
struct PlainDelayState
{
    DelayLineStorage<shortDelayLineSize> lines[Stereo ? 2 : 1];
    DelayTimeFade fade;
    FilterSlot damping[Stereo ? 2 : 1];
    ParameterBlock<4> params;
};

// The synced variant adds the tempo data and uses longer lines, about four times the size going by
// the asserted totals below.
template <bool Stereo>
struct PlainDelayState<Stereo, true>
{
    TempoSyncBlock sync;
    DelayLineStorage<longDelayLineSize> lines[Stereo ? 2 : 1];
    DelayTimeFade fade;
    FilterSlot damping[Stereo ? 2 : 1];
    ParameterBlock<4> params;
};

// The stereo states exceed the mono ones by exactly one line and one filter slot; for the unsynced
// pair that is 2097392 bytes.
static_assert (sizeof (PlainDelayState<false, false>) == 2097480);
static_assert (sizeof (PlainDelayState<false, true>) == 8389208);
static_assert (sizeof (PlainDelayState<true, false>) == 4194872);
static_assert (sizeof (PlainDelayState<true, true>) == 16778056);

constexpr const char* plainDelayName (bool stereo, bool synced)
{
    if (stereo)
        return synced ? "Delay Sync" : "Delay Stereo";
    return synced ? "Delay Mono Sync" : "Delay Mono";
}

template <bool Stereo, bool Synced>
struct PlainDelay
{
    using State = PlainDelayState<Stereo, Synced>;
    static constexpr const char* name = plainDelayName (Stereo, Synced);
    static constexpr int count = 4;
    static constexpr bool synced = Synced;
    static constexpr int lineCount = Stereo ? 2 : 1;
    static constexpr std::int32_t lineSize = Synced ? longDelayLineSize : shortDelayLineSize;
    static const EffectModuleParameter* rows() { return Synced ? delayPlainSyncParameters : delayPlainParameters; }

    // For the synced variants parameter 1 is a division rather than a time; it stays in the
    // working value, and process turns it into a length.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        if (index == 1 && ! Synced)
            requestDelayTime (s.fade, w);
        else if (index == 2)
            w *= 0.99f;
        else if (index == 3)
        {
            w = dampingPosition (w);
            for (FilterSlot& slot : s.damping)
                setSlotFrequency (slot, w);
        }
    }

    // The length the fade should stand at after a reset: the time itself, or the length of the
    // chosen division, with that division's default length passed along.
    static float currentLength (const State& s)
    {
        if constexpr (Synced)
            return divisionDelayLength (s.sync, s.params.working[1], lineSize,
                                        defaultDivisionLength (s.params.working[1]));
        else
            return s.params.working[1];
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    // Expects working values already converted by updateParameter, since the damping entry is
    // passed on as a filter position.
    static void reset (State& s)
    {
        for (auto& line : s.lines)
            line.reset();
        for (FilterSlot& slot : s.damping)
            initFilterSlot (slot, 1, 0, false, s.params.working[3], 0.0f, 0.0f);
        setDelayTimeFade (s.fade, currentLength (s));
        s.params.snap();
    }

    // A synced delay also jumps to the length of its current division, while an unsynced one lets
    // a running fade finish.
    static void snap (State& s)
    {
        s.params.snap();
        if constexpr (Synced)
            setDelayTimeFade (s.fade, currentLength (s));
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float m = s.params.smooth (0, c);
        const float k = s.params.smooth (2, c);
        // Asked again on every block, so a tempo change reaches the fade without any parameter
        // change. The last argument is the length the fade is already heading for, where
        // currentLength passes the default. The request has to precede the advance to count in
        // this block.
        if constexpr (Synced)
            requestDelayTime (s.fade, divisionDelayLength (s.sync, s.params.working[1], lineSize, s.fade.nextTime));
        advanceDelayTimeFade (s.fade);

        float raw[lineCount][moduleBlockFrames];
        float damped[lineCount][moduleBlockFrames];
        for (int l = 0; l < lineCount; ++l)
        {
            // The raw taps go to the output and the damped copy only back into the line, so the
            // first echo is unfiltered.
            readDelayLineFaded (s.lines[l].line, raw[l], s.fade);
            for (int j = 0; j < moduleBlockFrames; ++j)
                damped[l][j] = raw[l][j];
        }
        for (int l = 0; l < lineCount; ++l)
            runFilterSlot (s.damping[l], damped[l]);

        float input[lineCount][moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            const float xL = block[2 * j];
            const float xR = block[2 * j + 1];
            if constexpr (Stereo)
            {
                block[2 * j] = m * raw[0][j] + (1.0f - m) * xL;
                block[2 * j + 1] = m * raw[1][j] + (1.0f - m) * xR;
                // Each channel feeds only its own line, without the crossing of PingPong.
                input[0][j] = xL + k * damped[0][j];
                input[1][j] = xR + k * damped[1][j];
            }
            else
            {
                // Both outputs get the same echo, each mixed with its own dry signal.
                block[2 * j] = (1.0f - m) * xL + m * raw[0][j];
                block[2 * j + 1] = (1.0f - m) * xR + m * raw[0][j];
                // The line stores the mean of the two inputs: 0.8 left and 0.4 right are written
                // as 0.6, plus the feedback.
                input[0][j] = k * damped[0][j] + (xL + xR) * 0.5f;
            }
        }
        // Written last, after all taps of the block have been read.
        for (int l = 0; l < lineCount; ++l)
            writeDelayLineBlock (s.lines[l].line, input[l]);
    }
};
} // namespace

const EffectModuleDescriptor delayMonoModule = ModuleEntryPoints<PlainDelay<false, false>>::descriptor (
    delayPlainParameters, 0, noModuleGroups);
const EffectModuleDescriptor delayMonoSyncModule = ModuleEntryPoints<PlainDelay<false, true>>::descriptor (
    delayPlainSyncParameters, 0, noModuleGroups);
const EffectModuleDescriptor delayStereoModule = ModuleEntryPoints<PlainDelay<true, false>>::descriptor (
    delayPlainParameters, 0, noModuleGroups);
const EffectModuleDescriptor delaySyncModule = ModuleEntryPoints<PlainDelay<true, true>>::descriptor (
    delayPlainSyncParameters, 0, noModuleGroups);
