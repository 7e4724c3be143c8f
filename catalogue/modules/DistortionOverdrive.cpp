// "Distortion Overdrive": a tone band-pass, the asymmetric soft clipper inside the oversampling frame, a
// tone high-pass and a post filter, and a wet level that sags with the instantaneous dry level.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"
#include "catalogue/modules/ToneSlots.h"

namespace
{
struct DistortionOverdriveState
{
    OversamplingState oversampling;
    FilterSlot toneBandPass;
    FilterSlot toneHighPass;
    FilterSlot postFilter;
    ParameterBlock<4> params;
    float unused[2];
};
static_assert (sizeof (DistortionOverdriveState) == 792);

struct DistortionOverdrive
{
    using State = DistortionOverdriveState;
    static constexpr const char* name = "Distortion Overdrive";
    static constexpr int count = 4;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return distortionOverdriveParameters; }

    // One tone value places the three filters together; both snap and process go through here.
    static void position (State& s, float t) { positionToneSlots (s.toneBandPass, s.toneHighPass, s.postFilter, t); }

    // Works in place: drive 0.5 becomes 32.25 and output 0.5 becomes 0.875, while mix and tone
    // keep their converted values.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        if (index == 1)
            w = 64.0f * w + 0.25f;
        else if (index == 3)
            w = 1.75f * w;
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        oversamplingLowpass();
        // Taken from working because smoothed is not filled until snap runs at the end.
        const float t = s.params.working[2];
        initFilterSlot (s.toneBandPass, 5, 1, true, ToneSlotPositions::bandPass (t), 0.05f, 0.0f);
        initFilterSlot (s.toneHighPass, 3, 0, true, ToneSlotPositions::highPass (t), 0.1f, 0.0f);
        initFilterSlot (s.postFilter, 11, 1, true, ToneSlotPositions::post (t), 0.1f, 0.0f);
        s.oversampling = OversamplingState {};
        snap (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        // Has to follow the copy, which gives smoothed[2] its new value.
        position (s, s.params.smoothed[2]);
    }

    static void process (State& s, float* block)
    {
        s.params.smooth (1, distortionSmoothingCoefficient.load (std::memory_order_relaxed));
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        s.params.smooth (3, c);
        s.params.smooth (0, c);
        const float toneBefore = s.params.smoothed[2];
        // The filters are moved only when the tone value changed, with a NaN taken as a change.
        if (! (s.params.smooth (2, c) == toneBefore))
            position (s, s.params.smoothed[2]);
        const float* S = s.params.smoothed;

        // Saved ahead of the band-pass, which overwrites the block; the copy feeds both the dry
        // part of the mix and the sag of the wet level.
        float dry[moduleBlockFloats];
        for (int k = 0; k < moduleBlockFloats; ++k)
            dry[k] = block[k];
        runFilterSlot (s.toneBandPass, block);

        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            left[k] = block[2 * k];
            right[k] = block[2 * k + 1];
        }
        runOversampledShaper (s.oversampling, left, right, S[1], asymmetricSoftClip);
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            // Interleaved again, because the two filters that follow are stereo slots working on
            // whole frames.
            block[2 * k] = left[k];
            block[2 * k + 1] = right[k];
        }
        runFilterSlot (s.toneHighPass, block);
        runFilterSlot (s.postFilter, block);

        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            const float dl = dry[2 * k];
            const float dr = dry[2 * k + 1];
            // The sag uses the sum of both channels, so left and right share one gain and the
            // balance of the wet signal holds. With 0.5 in both, sum is 1 and the wet level falls
            // to 0.3 of its full value; silence leaves it whole. The dry part does not sag.
            const float sum = dl + dr;
            const float g = ((1.0f - 0.7f * sum * sum) * S[3]) * S[0];
            block[2 * k] = g * block[2 * k] + (1.0f - S[0]) * dl;
            block[2 * k + 1] = g * block[2 * k + 1] + (1.0f - S[0]) * dr;
        }
    }
};
} // namespace

const EffectModuleDescriptor distortionOverdriveModule = ModuleEntryPoints<DistortionOverdrive>::descriptor (
    distortionOverdriveParameters, 0, noModuleGroups);
