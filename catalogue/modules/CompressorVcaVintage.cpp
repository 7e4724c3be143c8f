// "Compressor VCA" and "Compressor Vintage": stereo-linked compressors whose one-pole envelope speeds up its
// attack (and, for the Vintage, its release) after blocks that ended in deep gain reduction. The VCA gains
// the untouched input; the Vintage gains the high-passed signal and saturates it.
#include "catalogue/modules/CompressorCore.h"
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/TransientDetector.h"

#include <cmath>

namespace
{
struct GainDependentCompressorState
{
    TransientDetectorState detector; // envelope and lastGain
    SoftKnee knee;
    FilterSlot highPassLeft;
    FilterSlot highPassRight;
    ParameterBlock<8> params;
};
static_assert (sizeof (GainDependentCompressorState) == 608);

struct VcaFlavour
{
    static constexpr const char* name = "Compressor VCA";
    static constexpr float highPassPosition = 0.546313f; // 80 Hz
    static const float* table() { return onePoleTables().d; }
    // At a last gain of 1 this takes the full 0.0005 off the release coefficient, so release is
    // quickest after a block that ended without reduction and is unchanged when v is 0.
    static float releaseAdjustment (float v) { return 0.0005f * v; }
    static constexpr bool saturated = false;
};

struct VintageFlavour
{
    static constexpr const char* name = "Compressor Vintage";
    static constexpr float highPassPosition = 0.52563596f; // 60 Hz
    static const float* table() { return onePoleTables().c; }
    // The reverse of the VCA: a last gain of 1 changes nothing, one near 0 takes almost 0.0003 off
    // the release coefficient.
    static float releaseAdjustment (float v) { return 0.0003f * (1.0f - v); }
    static constexpr bool saturated = true;
};

// Holds no data of its own: what lasts between blocks lives in State, while Flavour supplies the
// table, filter position, release law and output stage.
template <class Flavour>
struct GainDependentCompressor
{
    using State = GainDependentCompressorState;
    static constexpr const char* name = Flavour::name;
    static constexpr int count = 8;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return compressorParameters; }

    static void updateParameter (State& s, int index)
    {
        // The law chosen by the row's name replaces the mapped value in place, so this must run
        // once on each freshly mapped value; a second run would convert it twice.
        float& w = s.params.working[index];
        w = compressorWorkingValue (compressorParameters[index].name, w, Flavour::table());
    }

    static void beforeParameters (State& s) { resetTransientDetector (s.detector); }
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        resetTransientDetector (s.detector);
        // With 0 here v is 0, so the first block after a reset takes the full 0.004 off its attack
        // coefficient.
        s.detector.lastGain = 0.0f;
        initFilterSlot (s.highPassLeft, 3, 1, false, Flavour::highPassPosition, 0.0f, 0.0f);
        initFilterSlot (s.highPassRight, 3, 1, false, Flavour::highPassPosition, 0.0f, 0.0f);
        snapCompressorParameters (s.params, s.knee);
    }

    static void snap (State& s) { snapCompressorParameters (s.params, s.knee); }

    static void process (State& s, float* block)
    {
        using namespace compressorRow;
        const bool soft = smoothCompressorParameters (s.params, s.knee,
                                                      moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        const float* S = s.params.smoothed;

        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            // The input gain goes into copies that feed the filters and the envelope; block must
            // stay untouched here, as the VCA output is computed from it.
            left[k] = S[input] * block[2 * k];
            right[k] = S[input] * block[2 * k + 1];
        }
        runFilterSlot (s.highPassLeft, left);
        runFilterSlot (s.highPassRight, right);

        // A non-finite gain counts as no reduction, so one bad block can't spoil the coefficients
        // of the next.
        const float lastGain = std::isfinite (s.detector.lastGain) ? s.detector.lastGain : 1.0f;
        const float v = lastGain * lastGain;
        // A smaller coefficient follows faster. A last gain of 0.5 gives v = 0.25 and takes 0.004
        // * 0.75 = 0.003 off, so an attack coefficient of 0.99 becomes 0.987.
        const float attackCoefficient = S[attack] - 0.004f * (1.0f - v);
        const float releaseCoefficient = S[release] - Flavour::releaseAdjustment (v);
        float u = std::isfinite (s.detector.envelope) ? s.detector.envelope : 0.0f;
        float envelope[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
        {
            const float a = std::max (std::abs (left[k]), std::abs (right[k]));
            const float c = u > a ? releaseCoefficient : attackCoefficient;
            u = (1.0f - c) * a + c * u;
            envelope[k] = u;
        }
        // A NaN would stay in u for good; storing 0 instead lets the next block start afresh.
        s.detector.envelope = std::isfinite (u) ? u : 0.0f;

        float gains[moduleBlockFrames];
        compressorGains (envelope, gains, S[threshold], S[ratio], soft, s.knee);
        // Just the block's last gain is kept, so the coefficients are fixed within a block and
        // react one block late.
        s.detector.lastGain = gains[moduleBlockFrames - 1];

        const float gainProduct = S[output] * S[input];
        if constexpr (Flavour::saturated)
            saturatedCompressorOutput (block, left, right, gains, gainProduct, S[dryWet]);
        else
        {
            const float mix = S[dryWet];
            for (int k = 0; k < 2 * moduleBlockFrames; ++k)
            {
                const float x = block[k];
                // k / 2 gives both samples of a frame the same gain: samples 6 and 7 use gains[3].
                block[k] = (x * (gainProduct * gains[k / 2])) * mix + x * (1.0f - mix);
            }
        }
    }
};
} // namespace

const EffectModuleDescriptor compressorVcaModule = ModuleEntryPoints<GainDependentCompressor<VcaFlavour>>::descriptor (
    compressorParameters, 0, noModuleGroups);
const EffectModuleDescriptor compressorVintageModule =
    ModuleEntryPoints<GainDependentCompressor<VintageFlavour>>::descriptor (compressorParameters, 0, noModuleGroups);
