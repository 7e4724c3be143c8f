// "Transient Shaper": a stereo-linked transient gain, raised on attacks ("Attack") and on decays
// ("Release"), applied to the 20 Hz high-passed signal, which is then softly clipped and mixed.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"
#include "catalogue/modules/TransientDetector.h"

#include <cmath>

namespace
{
struct TransientShaperState
{
    TransientDetectorState detector;
    TransientDetectorSlots detectorSlots;
    FilterSlot highPassLeft;
    FilterSlot highPassRight;
    ParameterBlock<4> params;
    float unused[6];
};
static_assert (sizeof (TransientShaperState) == 1192);

struct TransientShaper
{
    using State = TransientShaperState;
    static constexpr const char* name = "Transient Shaper";
    static constexpr int count = 4;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return transientShaperParameters; }

    // Scales the raw value in place, so it must run once per new value. Raw 0 to 1 becomes a
    // weight of 0 to 24 for attacks (1), 0 to 16 for decays (2) and a level of 0.125 to 1 (3).
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        if (index == 1)
            w = 24.0f * w;
        else if (index == 2)
            w = 16.0f * w;
        else if (index == 3)
            w = 0.875f * w + 0.125f;
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    // Clears detector, filters and smoothing together; snap alone leaves the detector and the
    // filter memories running, so the gain does not restart.
    static void reset (State& s)
    {
        resetTransientDetector (s.detector);
        initTransientDetectorSlots (s.detectorSlots);
        initFilterSlot (s.highPassLeft, 3, 2, false, 0.44667342f, 0.0f, 0.0f);
        initFilterSlot (s.highPassRight, 3, 2, false, 0.44667342f, 0.0f, 0.0f);
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        // Each value is smoothed once per block, and S then stays constant for all 64 frames.
        for (int i : { 1, 2, 3, 0 })
            s.params.smooth (i, c);
        const float* S = s.params.smoothed;

        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            left[k] = block[2 * k];
            right[k] = block[2 * k + 1];
        }
        runFilterSlot (s.highPassLeft, left);
        runFilterSlot (s.highPassRight, right);

        float gains[moduleBlockFrames];
        // The detector expects a rectified signal. Taking the louder channel per frame gives both
        // sides one gain, so the stereo balance holds up to the clipper: left -0.6 and right 0.2
        // feed it 0.6. The call below replaces these levels with gains in the same buffer.
        for (int k = 0; k < moduleBlockFrames; ++k)
            gains[k] = std::max (std::abs (left[k]), std::abs (right[k]));
        transientDetector (s.detector, s.detectorSlots, gains, S[1], S[2]);

        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            // The level is applied before the clipper, so it sets how hard the boosted transients
            // are driven into it and not just the output volume.
            left[k] = (gains[k] * left[k]) * S[3];
            right[k] = (gains[k] * right[k]) * S[3];
        }
        for (float& x : left)
            x = asymmetricSoftClip (x);
        for (float& x : right)
            x = asymmetricSoftClip (x);
        const float mix = S[0];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            // The dry part is the original input, taken before the high-pass, so a mix of 0 passes
            // it through unfiltered.
            block[2 * k] = mix * left[k] + (1.0f - mix) * block[2 * k];
            block[2 * k + 1] = mix * right[k] + (1.0f - mix) * block[2 * k + 1];
        }
    }
};
} // namespace

const EffectModuleDescriptor transientShaperModule = ModuleEntryPoints<TransientShaper>::descriptor (
    transientShaperParameters, 0, noModuleGroups);
