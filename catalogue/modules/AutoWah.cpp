// "Auto Wah": an envelope follower on the louder channel moves a stereo band-pass sample by sample.
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <cmath>

namespace
{
struct AutoWahState
{
    FilterSlot slot;
    LevelDetectorRecord detector; // its first float is the envelope
    ParameterBlock<6> params;
    float unused[6];
};
static_assert (sizeof (AutoWahState) == 360);

struct AutoWah
{
    using State = AutoWahState;
    static constexpr const char* name = "Auto Wah";
    static constexpr int count = 6;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return autoWahParameters; }

    // Converts a freshly mapped value in place, so it must run once per mapping: a second pass
    // over case 4 would subtract 0.5 again.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        const OnePoleTables& t = onePoleTables();
        switch (index)
        {
            case 1: setSlotResonance (s.slot, 0.8f * w); break;
            // Runs from t.f[1] at 0 to t.f[0] at 1; case 3 does the same between t.f[3] and
            // t.f[2].
            case 2: w = t.f[0] + (t.f[1] - t.f[0]) * (1.0f - w); break;
            case 3: w = t.f[2] + (t.f[3] - t.f[2]) * (1.0f - w); break;
            case 4: w = w - 0.5f; break;
            case 5: w = w * 16.0f + 0.25f; break;
            default: break;
        }
    }

    static void beforeParameters (State& s) { initSharedCoefficientTables (&s.detector); }

    static void afterParameters (State& s)
    {
        initFilterSlot (s.slot, 5, 1, true, 0.0f, s.params.working[1], 0.0f);
        s.params.snap();
    }

    static void reset (State& s)
    {
        initSharedCoefficientTables (&s.detector);
        afterParameters (s);
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float mix = s.params.smooth (0, moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        // Only the mix is smoothed; these four come straight from the working values, so a change
        // applies in full from the next block.
        const float attack = s.params.working[2];
        const float release = s.params.working[3];
        const float centre = s.params.working[4];
        const float sensitivity = s.params.working[5];
        float e = s.detector.envelope;
        // The envelope feeds back into itself, so a NaN or infinity left by one block would
        // otherwise persist in all later ones.
        if (! std::isfinite (e))
            e = 0.0f;
        for (int n = 0; n < moduleBlockFrames; ++n)
        {
            float* frame = block + 2 * n;
            const float dryLeft = frame[0];
            const float dryRight = frame[1];
            const float level = std::max (std::abs (dryLeft), std::abs (dryRight)) * sensitivity;
            // The previous envelope picks the coefficient: above the level it falls with release,
            // otherwise it rises with attack. With r = 0.9, e = 0.5 and level = 1 the next
            // envelope is 0.1 + 0.45 = 0.55.
            const float r = e > level ? release : attack;
            e = (1.0f - r) * level + r * e;
            // The clamp keeps the cutoff between 0.5463 and about 0.9723; centre 0 with an
            // envelope of 0.5 gives about 0.7593. A NaN sum becomes 0, because max keeps its first
            // argument when the comparison fails.
            const float position = std::min (1.0f, std::max (0.0f, centre + e)) * 0.42599636f + 0.5463130f;
            // The cutoff must be set before the coefficients are computed, and those before the
            // frame is filtered, or the filter would lag the envelope.
            s.slot.cutoff = position;
            s.slot.coefficientsDirty = 0;
            s.slot.updateCoefficients (&s.slot);
            s.slot.processSample (&s.slot, frame);
            frame[0] = mix * frame[0] + (1.0f - mix) * dryLeft;
            frame[1] = mix * frame[1] + (1.0f - mix) * dryRight;
        }
        s.detector.envelope = e;
    }
};
} // namespace

const EffectModuleDescriptor autoWahModule = ModuleEntryPoints<AutoWah>::descriptor (autoWahParameters, 0,
                                                                                     noModuleGroups);
