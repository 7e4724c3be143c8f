// "Distortion Fuzz": the driven input is split into four fixed bands per channel, each weighted by its
// level and softly clipped; the clipped bands are summed and clipped once more.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"

namespace
{
constexpr int bandCount = 4;

struct FuzzBand
{
    float hertz;
    float resonance;
};

constexpr FuzzBand fuzzBands[bandCount] = { { 100.0f, 0.1f }, { 360.0f, 0.05f }, { 6000.0f, 0.075f }, { 14000.0f, 0.05f } };

// Eight mono slots, one per band and channel, because the split puts each channel's band in its
// own buffer.
struct DistortionFuzzState
{
    FilterSlot left[bandCount];
    FilterSlot right[bandCount];
    ParameterBlock<8> params;
};
static_assert (sizeof (DistortionFuzzState) == 1856);

struct DistortionFuzz
{
    using State = DistortionFuzzState;
    static constexpr const char* name = "Distortion Fuzz";
    static constexpr int count = 8;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return distortionFuzzParameters; }

    // Rewrites the working value in place: drive 0.5 becomes 2.125, output level 0.5 becomes 0.375
    // and a band level of 0.5 becomes 8.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        if (index == 1)
            w = 4.0f * w + 0.125f;
        else if (index == 2)
            w = w * w + 0.25f * w;
        else if (index >= 4)
            w = 16.0f * w;
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    // The band frequencies depend on no parameter, so the slots are set up here and process leaves
    // their positions alone.
    static void reset (State& s)
    {
        for (int b = 0; b < bandCount; ++b)
        {
            const float position = cutoffPosition (fuzzBands[b].hertz);
            initFilterSlot (s.left[b], 5, 1, false, position, fuzzBands[b].resonance, 0.0f);
            initFilterSlot (s.right[b], 5, 1, false, position, fuzzBands[b].resonance, 0.0f);
        }
        s.params.snap();
    }

    // Copying is enough, because process reads the smoothed entries directly and no filter setting
    // is derived from them.
    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        s.params.smooth (1, distortionSmoothingCoefficient.load (std::memory_order_relaxed));
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        for (int i : { 2, 0, 4, 5, 6, 7 })
            s.params.smooth (i, c);
        const float* S = s.params.smoothed;

        float bandsLeft[bandCount][moduleBlockFrames];
        float bandsRight[bandCount][moduleBlockFrames];
        for (int b = 0; b < bandCount; ++b)
            for (int k = 0; k < moduleBlockFrames; ++k)
            {
                // Drive and band level act ahead of the clipper, so raising a level pushes that
                // band harder into the curve: 0.1 at drive 2 and level 4 enters the filter as 0.8.
                // The block itself stays untouched and serves as the dry signal later.
                bandsLeft[b][k] = S[4 + b] * (S[1] * block[2 * k]);
                bandsRight[b][k] = S[4 + b] * (S[1] * block[2 * k + 1]);
            }
        for (int b = 0; b < bandCount; ++b)
        {
            runFilterSlot (s.left[b], bandsLeft[b]);
            runFilterSlot (s.right[b], bandsRight[b]);
        }
        // Clipping band by band keeps a loud band from driving the others into the curve at this
        // stage. The braces hold pointers to the arrays, so the samples change in place.
        for (auto* bands : { bandsLeft, bandsRight })
            for (int b = 0; b < bandCount; ++b)
                for (float& x : bands[b])
                    x = asymmetricSoftClip (x);

        const float gain = S[2];
        const float mix = S[0];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            const float l = asymmetricSoftClip (((bandsLeft[0][k] + bandsLeft[1][k]) + bandsLeft[2][k]) + bandsLeft[3][k]);
            const float r = asymmetricSoftClip (((bandsRight[0][k] + bandsRight[1][k]) + bandsRight[2][k])
                                                + bandsRight[3][k]);
            // The sample read on the right is still the dry input, so no copy was needed. The
            // level scales the wet part alone: gain 0.375 and mix 0.5 give 0.1875 * l + 0.5 * dry.
            block[2 * k] = (gain * l) * mix + (1.0f - mix) * block[2 * k];
            block[2 * k + 1] = (gain * r) * mix + (1.0f - mix) * block[2 * k + 1];
        }
    }
};
} // namespace

const EffectModuleDescriptor distortionFuzzModule = ModuleEntryPoints<DistortionFuzz>::descriptor (
    distortionFuzzParameters, 0, noModuleGroups);
