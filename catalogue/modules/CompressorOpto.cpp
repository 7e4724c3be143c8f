// "Compressor Opto": a stereo-linked compressor that follows the held peaks of the waveform with an envelope
// whose attack slows for large rises and whose release quickens for deep drops; the gained, high-passed
// signal is saturated by the asymmetric soft clipper before the mix.
#include "catalogue/modules/CompressorCore.h"
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/TransientDetector.h"

#include <cmath>

namespace
{
struct CompressorOptoState
{
    TransientDetectorState detector;
    // Derived from the smoothed threshold, ratio and knee values, so it must be refreshed whenever
    // they change.
    SoftKnee knee;
    FilterSlot highPassLeft;
    FilterSlot highPassRight;
    FilterSlot peakSmoother;
    FilterSlot envelopeSmoother;
    ParameterBlock<8> params;
};
static_assert (sizeof (CompressorOptoState) == 1040);

struct CompressorOpto
{
    using State = CompressorOptoState;
    static constexpr const char* name = "Compressor Opto";
    static constexpr int count = 8;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return compressorParameters; }

    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        // Attack and release are interpolated within table e, the same table process uses for its
        // adaptive limits; the two must stay paired.
        w = compressorWorkingValue (compressorParameters[index].name, w, onePoleTables().e);
    }

    static void beforeParameters (State& s) { resetTransientDetector (s.detector); }
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        resetTransientDetector (s.detector);
        // The high-passes share one setting, so the channels stay matched. The two smoothers
        // further down run on the linked level and need only one instance each.
        initFilterSlot (s.highPassLeft, 3, 1, false, 0.5623514f, 0.0f, 0.0f);
        initFilterSlot (s.highPassRight, 3, 1, false, 0.5623514f, 0.0f, 0.0f);
        initFilterSlot (s.peakSmoother, 1, 1, false, 0.84029293f, 0.0f, 0.0f);
        initFilterSlot (s.envelopeSmoother, 1, 0, false, 0.8933469f, 0.0f, 0.0f);
        // Comes after the parameters are converted, because it copies the working values and
        // computes the knee from them.
        snapCompressorParameters (s.params, s.knee);
    }

    // Snapping the parameters alone would leave the knee computed from the previous values.
    static void snap (State& s) { snapCompressorParameters (s.params, s.knee); }

    static void process (State& s, float* block)
    {
        using namespace compressorRow;
        // Must run before S is read, as it advances the smoothed values and refreshes the knee
        // when one of its inputs moved.
        const bool soft = smoothCompressorParameters (s.params, s.knee,
                                                      moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        const float* S = s.params.smoothed;
        const OnePoleTables& t = onePoleTables();

        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            // Input gain is applied ahead of the detector, so raising it pushes the signal further
            // over the threshold. The block itself stays dry for the mix.
            left[k] = S[input] * block[2 * k];
            right[k] = S[input] * block[2 * k + 1];
        }
        runFilterSlot (s.highPassLeft, left);
        runFilterSlot (s.highPassRight, right);

        float level[moduleBlockFrames];
        // Measured after the high-pass, so low frequencies it removes do not cause gain reduction;
        // the louder channel sets the level for both.
        for (int k = 0; k < moduleBlockFrames; ++k)
            level[k] = std::max (std::abs (left[k]), std::abs (right[k]));
        // The level array is rewritten in place by each stage: held peaks, smoothed peaks,
        // envelope, smoothed envelope. The order matters, since the envelope should follow the
        // peaks and not the single waveform swings.
        peakPicker (s.detector, level);
        runFilterSlot (s.peakSmoother, level);
        // The last two arguments are the ends of the parameter ranges: t.e[2] is the slowest
        // release coefficient and t.e[1] the fastest attack.
        adaptiveEnvelope (s.detector, level, S[attack], S[release], t.e[2], t.e[1]);
        runFilterSlot (s.envelopeSmoother, level);

        float gains[moduleBlockFrames];
        compressorGains (level, gains, S[threshold], S[ratio], soft, s.knee);
        // Left and right serve as scratch space here and hold the clipped signal afterwards; only
        // the block carries the result.
        saturatedCompressorOutput (block, left, right, gains, S[output] * S[input], S[dryWet]);
    }
};
} // namespace

const EffectModuleDescriptor compressorOptoModule = ModuleEntryPoints<CompressorOpto>::descriptor (compressorParameters,
                                                                                                   0, noModuleGroups);
