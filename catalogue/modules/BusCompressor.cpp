// "Bus Compressor": a plain stereo-linked compressor with fixed-coefficient attack and release and a hard
// knee. "Oldskool" coarsens the processed signal (1/2048 steps, held at half the rate, low-passed and
// softly clipped) while the detector keeps listening to the untouched input.
#include "catalogue/modules/CompressorCore.h"
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"
#include "catalogue/modules/TransientDetector.h"

#include <cmath>

namespace
{
namespace row
{
constexpr int dryWet = 0;
constexpr int attack = 1;
constexpr int release = 2;
constexpr int threshold = 3;
constexpr int ratio = 4;
constexpr int oldskool = 5;
constexpr int output = 6;
} // namespace row

// Truncation toward zero to steps of 1/2048; values beyond the 32-bit range after scaling saturate there.
float quantize2048 (float v)
{
    // 0.3 scales to 614.4, truncates to 614 and returns as 0.2998046875; -0.3 gives the same size
    // with a minus sign. Anything smaller than 1/2048 in size becomes 0.
    return static_cast<float> (truncateToInt32 (v * 2048.0f)) * 0.00048828125f;
}

// Takes a new sample on every second call and repeats it in between. From phase 0 the calls reach
// 0.5, 1.0 and 1.5: only the third exceeds 1, so the first two return the old held value. The
// phase then drops to 0.5 and the pattern repeats.
struct HalfRateHold
{
    float held;
    float phase;

    float next (float v)
    {
        phase += 0.5f;
        // The comparison must stay strict: a phase of exactly 1.0 has to pass, or w would be 0 and
        // the new sample would be ignored.
        if (phase > 1.0f)
        {
            // The weight is how far the phase has passed 1, doubled; at a phase of 1.5 it is 1 and
            // the new sample replaces the held one entirely.
            const float w = 2.0f * (phase - 1.0f);
            held = (1.0f - w) * held + w * v;
            phase -= 1.0f;
        }
        return held;
    }
};

struct BusCompressorState
{
    TransientDetectorState detector;
    FilterSlot lowPassLeft;
    FilterSlot lowPassRight;
    // Derived from the "Oldskool" row by updateParameter, so process tests a plain flag and does
    // not smooth the switch.
    bool oldskoolOn;
    float heldLeft;
    float heldRight;
    float holdPhaseLeft;
    float holdPhaseRight;
    ParameterBlock<7> params;
    float unused[7];
};
static_assert (sizeof (BusCompressorState) == 616);

struct BusCompressor
{
    using State = BusCompressorState;
    static constexpr const char* name = "Bus Compressor";
    static constexpr int count = 7;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return busCompressorParameters; }

    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        // The row's name selects the conversion, so renaming a row in the table changes how its
        // value is treated. The result replaces the mapped value, which must therefore be fresh on
        // each call.
        w = compressorWorkingValue (busCompressorParameters[index].name, w, onePoleTables().b);
        if (index == row::oldskool)
            s.oldskoolOn = w >= 0.5f;
    }

    static void beforeParameters (State& s) { resetTransientDetector (s.detector); }
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        resetTransientDetector (s.detector);
        // Both channels get identical filter settings; a difference would shift the stereo image
        // when the coarse path is on.
        initFilterSlot (s.lowPassLeft, 1, 1, false, 0.95018023f, 0.0f, 0.0f);
        initFilterSlot (s.lowPassRight, 1, 1, false, 0.95018023f, 0.0f, 0.0f);
        s.heldLeft = s.heldRight = s.holdPhaseLeft = s.holdPhaseRight = 0.0f;
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void coarsen (float* x, float& held, float& phase, FilterSlot& lowPass)
    {
        // Works on a copy of the channel's hold state and writes it back after the loop.
        // Non-finite values restart at 0, since the phase adds to itself and would never recover.
        HalfRateHold hold { std::isfinite (held) ? held : 0.0f, std::isfinite (phase) ? phase : 0.0f };
        for (int k = 0; k < moduleBlockFrames; ++k)
            x[k] = hold.next (quantize2048 (x[k]));
        held = hold.held;
        phase = hold.phase;
        // Far below one step of 1/2048, this keeps a silent block from entering the recursive
        // filter as exact zeros.
        x[0] += 1.0e-16f;
        runFilterSlot (lowPass, x);
        for (int k = 0; k < moduleBlockFrames; ++k)
            x[k] = asymmetricSoftClip (x[k]);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        for (int i : { row::dryWet, row::attack, row::release, row::threshold, row::ratio, row::output })
            s.params.smooth (i, c);
        const float* S = s.params.smoothed;

        // The channels are copied out because the coarse path rewrites them, while the block must
        // keep the dry signal for the final mix.
        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        float envelope[moduleBlockFrames];
        float u = std::isfinite (s.detector.envelope) ? s.detector.envelope : 0.0f;
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            left[k] = block[2 * k];
            right[k] = block[2 * k + 1];
            const float a = std::max (std::abs (left[k]), std::abs (right[k]));
            // One envelope follows the louder channel and one gain serves both, so the balance
            // between them is kept. The coefficient weights the old value: closer to 1 means
            // slower.
            const float coefficient = u > a ? S[row::release] : S[row::attack];
            u = (1.0f - coefficient) * a + coefficient * u;
            envelope[k] = u;
        }
        s.detector.envelope = std::isfinite (u) ? u : 0.0f;

        float gains[moduleBlockFrames];
        // With soft false the knee argument is not read, so an empty one is enough.
        compressorGains (envelope, gains, S[row::threshold], S[row::ratio], false, SoftKnee {});

        // Runs after the envelope is measured. While the switch is off, the hold and filter state
        // stays frozen and resumes from there later.
        if (s.oldskoolOn)
        {
            coarsen (left, s.heldLeft, s.holdPhaseLeft, s.lowPassLeft);
            coarsen (right, s.heldRight, s.holdPhaseRight, s.lowPassRight);
        }

        const float mix = S[row::dryWet];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            const float gain = S[row::output] * gains[k];
            // The right side still reads the dry sample before the store. A dry and processed
            // sample of 0.8, gain 0.5 and mix 0.5 give 0.2 + 0.4 = 0.6.
            block[2 * k] = (gain * left[k]) * mix + (1.0f - mix) * block[2 * k];
            block[2 * k + 1] = (gain * right[k]) * mix + (1.0f - mix) * block[2 * k + 1];
        }
    }
};
} // namespace

const EffectModuleDescriptor busCompressorModule = ModuleEntryPoints<BusCompressor>::descriptor (busCompressorParameters,
                                                                                                 0, noModuleGroups);
