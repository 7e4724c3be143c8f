// "Reverb Large" and "Reverb Large 2": one hall in two variants. "Reverb Large" keeps the channels apart up to
// the ring (stereo pre-delay, a chain of four diffusers per channel, stages fed alternately from left and
// right); "Reverb Large 2" sums the input to mono at the pre-delay and runs one chain, so its stereo image
// comes only from the tap mix. Both pass the diffused signal through the tone pair and feed a ring of six
// all-pass pair stages.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ReverbHalls.h"

namespace
{
using namespace reverb;

using LargeState = StereoHallState<hallPreDelayFloats>;
static_assert (sizeof (LargeState) == 1442128);

struct LargeTwoState : MonoHallLines, MonoHallSettings<8>
{
};
// The 65560 bytes by which LargeState is bigger are the second channel's share: four diffuser
// lines of 4096 floats, four diffuser lengths and two filter states, 16390 floats together.
static_assert (sizeof (LargeTwoState) == 1376568);

// Working values, with the tone sets computed at once when "Lo Cut" or "Hi Cut" changes.
template <class State>
void updateHallParameter (State& s, int index)
{
    // The value is converted in place, so the slot must hold the raw 0..1 row value on entry. For
    // index 3 a raw 0.5 becomes 0.46; a second pass without a fresh raw value would turn that into
    // 0.4392.
    float& w = s.params.working[index];
    w = hallWorkingValue (index, w);
    if (index == 6)
        setLoCut (s.tone, w);
    else if (index == 7)
        setHiCut (s.tone, w);
}

struct ReverbLarge
{
    using State = LargeState;
    static constexpr const char* name = "Reverb Large";
    static constexpr int count = 8;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return reverbLargeParameters; }

    static void updateParameter (State& s, int index) { updateHallParameter (s, index); }
    static void beforeParameters (State&) {}
    // Ends in a full reset, which cuts any sounding tail. The reset leaves s.tone alone, so the
    // tone sets computed by updateParameter survive it.
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        clearFloats (s.preDelay, hallPreDelayFloats);
        clearFloats (&s.diffusers[0][0], 8 * diffuserLineSize);
        clearFloats (&s.shortLines[0][0], 12 * shortLineSize);
        clearFloats (&s.longLines[0][0], 6 * longLineSize);
        s.preDelayIndex = s.diffuserIndex = s.shortIndex = s.longIndex = 0;
        for (int i = 0; i < 8; ++i)
            s.diffuserLengths[i] = hallDiffuserLengths[i];
        for (int i = 0; i < 6; ++i)
            s.longLengths[i] = hallLongLengths[i];
        for (int i = 0; i < 12; ++i)
            s.shortLengths[i] = hallShortLengths[i];
        s.loStates[0] = s.loStates[1] = s.hiStates[0] = s.hiStates[1] = 0.0f;
        for (auto& stage : s.stageStates)
            stage[0] = stage[1] = 0.0f;
        s.params.snap();
    }

    // The tone sets need no refresh here, because they follow the working values directly and not
    // the smoothed ones.
    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        // Only the dry/wet control is smoothed. The others are read straight from the working
        // values, so a change to them takes full effect at the start of the next block.
        const float s0 = s.params.smooth (0, c);
        const float* w = s.params.working;

        float left[frames];
        float right[frames];
        // The taps are read before this block is stored and the index moves on, so the pre-delay
        // has to span at least one block. The 128 offset in hallWorkingValue ensures that even at
        // a control value of 0.
        readStereoTaps (s.preDelay, hallPreDelayMask, s.preDelayIndex, evenPreDelay (w[1]), left, right);
        for (int n = 0; n < frames; ++n)
        {
            left[n] = 0.5f * left[n];
            right[n] = 0.5f * right[n];
        }
        s.preDelayIndex = writeStereoBlock (s.preDelay, hallPreDelayMask, s.preDelayIndex, block);

        // The hook for the first line's taps stays empty because the halls filter after the whole
        // chain, with separate filter memory for each channel.
        const auto untouched = [] (float*) {};
        diffuserChain (&s.diffusers[0], s.diffuserIndex, &s.diffuserLengths[0], left, w[3], untouched);
        diffuserChain (&s.diffusers[4], s.diffuserIndex, &s.diffuserLengths[4], right, w[3], untouched);
        // Both chains work at the same index, so it advances once per block, after the second
        // chain.
        s.diffuserIndex = advanceMono (s.diffuserIndex, diffuserMask);
        cutFilterPair (s.tone, s.loStates[0], s.hiStates[0], left);
        cutFilterPair (s.tone, s.loStates[1], s.hiStates[1], right);

        // At a "Decay" control of 0.5 the working value is 0.45 + 0.55 = 1.0, so the six stages
        // get exactly the table values, from 0.8 for stage 0 to about 0.293 for stage 5.
        float decays[6];
        for (int k = 0; k < 6; ++k)
            decays[k] = w[5] * hallStageDecays[k];
        float stages[6][frames];
        runPairRing (s, left, right, w[4], decays, stages);

        float wetL[frames];
        float wetR[frames];
        stereoHallMix (stages, left, right, w[2], 0.32f, wetL, wetR);
        // Must come last: until here the block still holds the dry input, which the blend needs
        // and then overwrites.
        blendDryWet (block, wetL, wetR, s0);
    }
};

struct ReverbLargeTwo
{
    using State = LargeTwoState;
    static constexpr const char* name = "Reverb Large 2";
    static constexpr int count = 8;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return reverbLargeParameters; }

    static void updateParameter (State& s, int index) { updateHallParameter (s, index); }
    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        resetMonoHall (s);
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float s0 = s.params.smooth (0, c);
        const float* w = s.params.working;
        // MonoHallValues is filled by position, so the smoothed control 0 goes last, as dryWet,
        // while controls 1 to 5 keep their order. The two empty lambdas leave both gate points of
        // the shared path without effect.
        processMonoHall (
            s, block, MonoHallValues { w[1], w[2], w[3], w[4], w[5], s0 }, [] (float*) {}, [] (float*, float*) {});
    }
};
} // namespace

const EffectModuleDescriptor reverbLargeModule = ModuleEntryPoints<ReverbLarge>::descriptor (reverbLargeParameters, 0,
                                                                                             noModuleGroups);
const EffectModuleDescriptor reverbLargeTwoModule = ModuleEntryPoints<ReverbLargeTwo>::descriptor (reverbLargeParameters,
                                                                                                   0, noModuleGroups);
