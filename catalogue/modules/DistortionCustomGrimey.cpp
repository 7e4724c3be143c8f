// "Distortion Custom" and "Distortion Grimey": soft-knee clippers with separately shaped positive and
// negative halves inside the oversampling frame. Custom sets each half's threshold and softness and
// pre-filters with a three-band peaking equaliser; Grimey derives both knees from "Grime" and band-limits
// the input with a high-pass/low-pass window.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"

namespace
{
constexpr float kneeSlope = 0.001f;

struct KneeClipper
{
    SoftKnee positive;
    SoftKnee negative;
};

// The clip of one block: the two knees with their thresholds.
struct KneeShape
{
    // A reference, so the shape must not outlive the module state; process builds it on its stack
    // once the knees are up to date.
    const KneeClipper& knees;
    float positiveThreshold;
    float negativeThreshold;

    float operator() (float v) const
    {
        return softKneeClip (v, knees.positive, knees.negative, positiveThreshold, negativeThreshold);
    }
};

// Steps 2 to 5 shared by both modules: dry copy, pre-filter, oversampled clip, mix.
template <class PreFilter>
void runKneeDistortion (OversamplingState& oversampling, float* block, float drive, const KneeShape& shape,
                        float output, float dryWet, PreFilter&& preFilter)
{
    // The filter and the mix both write into block, so the untouched input has to be saved before
    // either runs.
    float dry[moduleBlockFloats];
    for (int k = 0; k < moduleBlockFloats; ++k)
        dry[k] = block[k];
    preFilter (block);

    float left[moduleBlockFrames];
    float right[moduleBlockFrames];
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        left[k] = block[2 * k];
        right[k] = block[2 * k + 1];
    }
    runOversampledShaper (oversampling, left, right, drive, shape);
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        // The output gain scales the wet part alone: output 2 and dryWet 0.25 give 0.5 * left +
        // 0.75 * dry.
        block[2 * k] = (output * left[k]) * dryWet + (1.0f - dryWet) * dry[2 * k];
        block[2 * k + 1] = (output * right[k]) * dryWet + (1.0f - dryWet) * dry[2 * k + 1];
    }
}

// Smooths entry i and runs the module's follow-up when the value moved (a NaN counts as moved).
template <class Module, class State>
void smoothAndApply (State& s, int i, float c)
{
    // Read first, because smooth overwrites the entry. With a coefficient of 0 and finite values
    // the target is reached in one call, so the follow-up then rests until the target changes.
    const float before = s.params.smoothed[i];
    if (! (s.params.smooth (i, c) == before))
        Module::applySmoothedParameter (s, i);
}

// ---- Distortion Custom ---------------------------------------------------------------------------------

struct DistortionCustomState
{
    OversamplingState oversampling;
    KneeClipper knees;
    FilterSlot bands[3];
    ParameterBlock<12> params;
    float unused[12];
};
static_assert (sizeof (DistortionCustomState) == 1000);

// By index, entry 0 is the mix, 1 the drive, 4 and 5 shape the positive knee, 6 and 7 the negative
// one, 8 to 10 are the band gains and 11 is the output gain.
struct DistortionCustom
{
    using State = DistortionCustomState;
    static constexpr const char* name = "Distortion Custom";
    static constexpr int count = 12;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return distortionCustomParameters; }

    // Maps the drive in place, 0 to 0.5, 0.5 to 32.5 and 1 to 64.5, so it has to run once per
    // freshly converted value; a second run would scale it again.
    static void updateParameter (State& s, int index)
    {
        if (index == 1)
            s.params.working[1] = 64.0f * s.params.working[1] + 0.5f;
    }

    // Each knee depends on two entries, so a change in either rebuilds it from both. The even
    // entry is a fraction of the threshold: S[5] = 0.8 and S[4] = 0.5 pass 0.4 as the last
    // argument.
    static void applySmoothedParameter (State& s, int i)
    {
        const float* S = s.params.smoothed;
        if (i == 4 || i == 5)
            setSoftKnee (s.knees.positive, S[5], kneeSlope, S[5] * S[4]);
        else if (i == 6 || i == 7)
            setSoftKnee (s.knees.negative, S[7], kneeSlope, S[7] * S[6]);
        else if (i >= 8 && i <= 10)
            s.bands[i - 8].gain = S[i];
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    // Reads the working values, so the parameters must be converted before it runs. The state may
    // arrive uncleared, hence filters, oversampling and knees are set up here.
    static void reset (State& s)
    {
        oversamplingLowpass();
        constexpr float hertz[3] = { 240.0f, 800.0f, 6000.0f };
        constexpr float resonance[3] = { 0.2f, 0.1f, 0.2f };
        for (int b = 0; b < 3; ++b)
            initFilterSlot (s.bands[b], 6, 1, true, cutoffPosition (hertz[b]), resonance[b], s.params.working[8 + b]);
        s.oversampling = OversamplingState {};
        snap (s);
    }

    static void snap (State& s)
    {
        // The copy comes first, since rebuilding a knee reads two smoothed entries. Filter
        // memories and oversampling history are left as they are.
        s.params.snap();
        for (int i = 4; i <= 10; ++i)
            applySmoothedParameter (s, i);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        // These entries feed the knees and band gains, so they take the route with a follow-up;
        // drive, output and mix are read straight from smoothed.
        for (int i = 4; i <= 10; ++i)
            smoothAndApply<DistortionCustom> (s, i, c);
        s.params.smooth (1, distortionSmoothingCoefficient.load (std::memory_order_relaxed));
        s.params.smooth (11, c);
        s.params.smooth (0, c);
        const float* S = s.params.smoothed;
        // Built after the smoothing loop, so S[5] and S[7] are the same thresholds the knees were
        // last computed with.
        const KneeShape shape { s.knees, S[5], S[7] };
        runKneeDistortion (s.oversampling, block, S[1], shape, S[11], S[0],
                           [&s] (float* b)
                           {
                               for (FilterSlot& band : s.bands)
                                   runFilterSlot (band, b);
                           });
    }
};

// ---- Distortion Grimey ---------------------------------------------------------------------------------

constexpr float windowScale = 0.49649322f; // position of 40 Hz; 40 kHz lies at twice it

struct DistortionGrimeyState
{
    OversamplingState oversampling;
    KneeClipper knees;
    FilterSlot windowHighPass;
    FilterSlot windowLowPass;
    ParameterBlock<7> params;
    float unused[12];
};
static_assert (sizeof (DistortionGrimeyState) == 704);

// Entry 0 is the mix, 1 the drive, 2 the grime, 3 and 4 the window's centre and width, 5 its
// resonance and 6 the output gain.
struct DistortionGrimey
{
    using State = DistortionGrimeyState;
    static constexpr const char* name = "Distortion Grimey";
    static constexpr int count = 7;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return distortionGrimeyParameters; }

    static void updateParameter (State& s, int index)
    {
        if (index == 1)
            s.params.working[1] = 64.0f * s.params.working[1] + 0.5f;
    }

    // Falls from 0.5 at grime 0 to 0.3 at grime 1 while the positive threshold stays at 0.5, so
    // more grime makes the clip less symmetric. Knee setup and process share this formula so that
    // they agree.
    static float negativeThreshold (float grime) { return -(grime * 0.2f - 0.5f); }

    // Uses the working values, so the window goes straight to its target and can be placed before
    // snap has filled smoothed. The edges are held within 0 to 1: centre 0.5 and width 0.25 give
    // 0.25 and 0.75, or positions 0.621 and 0.869, about 225 Hz and 7.1 kHz.
    static void placeWindow (State& s)
    {
        const float centre = s.params.working[3];
        const float width = s.params.working[4];
        const float low = centre - width > 0.0f ? centre - width : 0.0f;
        const float high = centre + width < 1.0f ? centre + width : 1.0f;
        setSlotFrequency (s.windowHighPass, windowScale * low + windowScale);
        setSlotFrequency (s.windowLowPass, windowScale * high + windowScale);
    }

    static void applySmoothedParameter (State& s, int i)
    {
        const float* S = s.params.smoothed;
        if (i == 2)
        {
            // The last argument shrinks as grime rises: at 0.25 it is 0.375 for the positive knee
            // and, with a threshold of 0.45, 0.3375 for the negative one.
            const float g = S[2];
            setSoftKnee (s.knees.positive, 0.5f, kneeSlope, (1.0f - g) * 0.5f);
            const float t = negativeThreshold (g);
            setSoftKnee (s.knees.negative, t, kneeSlope, (1.0f - g) * t);
        }
        else if (i == 3 || i == 4)
            placeWindow (s);
        else if (i == 5)
        {
            setSlotResonance (s.windowHighPass, S[5]);
            setSlotResonance (s.windowLowPass, S[5]);
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        oversamplingLowpass();
        // The frequency 0 is a placeholder that placeWindow replaces before the slot first runs.
        initFilterSlot (s.windowHighPass, 3, 1, true, 0.0f, s.params.working[5], 0.0f);
        initFilterSlot (s.windowLowPass, 1, 1, true, 0.0f, s.params.working[5], 0.0f);
        placeWindow (s);
        s.oversampling = OversamplingState {};
        snap (s);
    }

    static void snap (State& s)
    {
        // Copying and applying entry by entry works here because no follow-up reads the smoothed
        // value of another entry.
        for (int i = 0; i < count; ++i)
        {
            s.params.smoothed[i] = s.params.working[i];
            applySmoothedParameter (s, i);
        }
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        for (int i = 2; i <= 5; ++i)
            smoothAndApply<DistortionGrimey> (s, i, c);
        s.params.smooth (1, distortionSmoothingCoefficient.load (std::memory_order_relaxed));
        s.params.smooth (6, c);
        s.params.smooth (0, c);
        const float* S = s.params.smoothed;
        // The 0.5 repeats the threshold given to the positive knee in applySmoothedParameter;
        // change the two together.
        const KneeShape shape { s.knees, 0.5f, negativeThreshold (S[2]) };
        runKneeDistortion (s.oversampling, block, S[1], shape, S[6], S[0],
                           [&s] (float* b)
                           {
                               runFilterSlot (s.windowHighPass, b);
                               runFilterSlot (s.windowLowPass, b);
                           });
    }
};
} // namespace

const EffectModuleDescriptor distortionCustomModule = ModuleEntryPoints<DistortionCustom>::descriptor (
    distortionCustomParameters, 0, noModuleGroups);
const EffectModuleDescriptor distortionGrimeyModule = ModuleEntryPoints<DistortionGrimey>::descriptor (
    distortionGrimeyParameters, 0, noModuleGroups);
