// "Distortion Amp": tone filters, an asymmetric hard clip inside the oversampling frame, a post filter, and
// the transient gain of the dry left channel ("Dynamics") on the result.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"
#include "catalogue/modules/ToneSlots.h"
#include "catalogue/modules/TransientDetector.h"

#include <cmath>

namespace
{
float ampHardClip (float v)
{
    // The comparisons build the index: 0.4 picks entry 2 (0.15), -1 picks entry 1 (-0.35), and
    // values between the limits pass unchanged. Both can't hold at once, so index 3 doesn't occur;
    // NaN picks entry 0 and passes through.
    const float candidates[3] = { v, -0.35f, 0.15f };
    return candidates[(v < -0.35f ? 1 : 0) + (v > 0.15f ? 2 : 0)];
}

struct DistortionAmpState
{
    TransientDetectorState detector;
    TransientDetectorSlots detectorSlots;
    FilterSlot toneBandPass;
    FilterSlot toneHighPass;
    FilterSlot postFilter;
    OversamplingState oversampling;
    ParameterBlock<5> params;
    float unused[6];
};
static_assert (sizeof (DistortionAmpState) == 1496);

struct DistortionAmp
{
    using State = DistortionAmpState;
    static constexpr const char* name = "Distortion Amp";
    static constexpr int count = 5;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return distortionAmpParameters; }

    static void position (State& s, float t) { positionToneSlots (s.toneBandPass, s.toneHighPass, s.postFilter, t); }

    static void updateParameter (State& s, int index)
    {
        // Each law rewrites the mapped value in place: 0.5 becomes 16.25 for index 1, 8 for index
        // 3 and 1.25 for index 4. A setting of 0 still leaves 0.25 at index 1, and index 2 keeps
        // its value but moves the filters.
        float& w = s.params.working[index];
        if (index == 1)
            w = 32.0f * w + 0.25f;
        else if (index == 2)
            position (s, w);
        else if (index == 3)
            w = 16.0f * w;
        else if (index == 4)
            w = 2.5f * w;
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        oversamplingLowpass();
        resetTransientDetector (s.detector);
        initTransientDetectorSlots (s.detectorSlots);
        // The smoothed values aren't snapped yet, so the slots start from the working value; snap
        // then places them again from the smoothed one.
        const float t = s.params.working[2];
        initFilterSlot (s.toneBandPass, 5, 1, true, ToneSlotPositions::bandPass (t), 0.05f, 0.0f);
        initFilterSlot (s.toneHighPass, 3, 0, true, ToneSlotPositions::highPass (t), 0.0f, 0.0f);
        initFilterSlot (s.postFilter, 9, 1, true, ToneSlotPositions::post (t), 0.0f, 0.0f);
        s.oversampling = OversamplingState {};
        snap (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        // Needed because process moves the filters only when smoothing changes the tone value,
        // which a snap leaves settled.
        position (s, s.params.smoothed[2]);
    }

    static void process (State& s, float* block)
    {
        s.params.smooth (1, distortionSmoothingCoefficient.load (std::memory_order_relaxed));
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        // Index 2 is left out, as its value before the smoothing step is needed below.
        for (int i : { 3, 4, 0 })
            s.params.smooth (i, c);
        const float toneBefore = s.params.smoothed[2];
        // Once the tone has settled the filters are left alone; the negated comparison also
        // repositions on a NaN, which equals nothing.
        if (! (s.params.smooth (2, c) == toneBefore))
            position (s, s.params.smoothed[2]);
        const float* S = s.params.smoothed;

        // Copied now because the filters and the shaper's result overwrite block.
        float dry[moduleBlockFloats];
        float gains[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFloats; ++k)
            dry[k] = block[k];
        // The array goes in as the left channel's level and comes back as one gain per frame, used
        // for both channels.
        for (int k = 0; k < moduleBlockFrames; ++k)
            gains[k] = std::abs (block[2 * k]);
        transientDetector (s.detector, s.detectorSlots, gains, 1.5f * S[3], S[3]);

        runFilterSlot (s.toneHighPass, block);
        runFilterSlot (s.toneBandPass, block);

        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            left[k] = block[2 * k];
            right[k] = block[2 * k + 1];
        }
        runOversampledShaper (s.oversampling, left, right, S[1], ampHardClip);
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            block[2 * k] = left[k];
            block[2 * k + 1] = right[k];
        }
        runFilterSlot (s.postFilter, block);

        // S[4] scales the wet part only: a mix of 0.5 with S[4] at 2 gives a wet weight of 1 and a
        // dry weight of 0.5.
        const float wet = S[0] * S[4];
        const float dryWeight = 1.0f - S[0];
        for (int k = 0; k < moduleBlockFloats; ++k)
            block[k] = (gains[k / 2] * block[k]) * wet + dryWeight * dry[k];
    }
};
} // namespace

const EffectModuleDescriptor distortionAmpModule = ModuleEntryPoints<DistortionAmp>::descriptor (distortionAmpParameters,
                                                                                                 0, noModuleGroups);
