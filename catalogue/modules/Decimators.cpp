// "Decimator" and "SP1200 ring": a stereo sample-and-hold at a fractional step below the input rate, a
// truncating bit reduction of the held signal and a dry/wet mix. The two differ only in their defaults.
#include "catalogue/modules/Decimators.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

float decimatorQuantiserScale (std::int32_t bits)
{
    // 1 << (bits - 1) as a signed 32-bit word: 32 bits wraps to the most negative word, whose reciprocal
    // is negative too, so the two signs cancel in the quantiser. Outside 1..32 the shift has no meaning;
    // such counts quantise as the nearest end.
    if (bits >= 32)
        return -2147483648.0f;
    if (bits < 1)
        return 1.0f;
    return static_cast<float> (std::int64_t { 1 } << (bits - 1));
}

std::int32_t truncateToWord (float value)
{
    // In-range products truncate toward zero; beyond the word they saturate at its end on their own side
    // (a wrap would turn a loud held value into full scale of the opposite sign); a NaN is 0.
    if (value > -2147483904.0f && value < 2147483648.0f)
        return static_cast<std::int32_t> (value);
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    return value < 0.0f ? std::numeric_limits<std::int32_t>::min() : 0;
}

float decimatorHoldStep (float decimation, float depth)
{
    float t = 1.0f - depth * decimation;
    t = t * t;
    return t * t;
}

void runDecimatorHold (DecimatorHold& hold, float* block, float step, float inverseStep)
{
    for (int n = 0; n < moduleBlockFrames; ++n)
    {
        hold.phase = hold.phase + step;
        const float f = (hold.phase - 1.0f) * inverseStep;
        if (hold.phase > 1.0f)
        {
            hold.left = (1.0f - f) * hold.left + f * block[2 * n];
            hold.right = (1.0f - f) * hold.right + f * block[2 * n + 1];
            hold.phase = hold.phase - 1.0f;
        }
        block[2 * n] = hold.left;
        block[2 * n + 1] = hold.right;
    }
}

namespace
{
struct DecimatorState
{
    DecimatorHold hold; // held left, held right, phase
    float inverseStep;
    ParameterBlock<3> params; // the smoothed entries are snapshots only: changes act at once
};
static_assert (sizeof (DecimatorState) == 64);

// Shared by both entries; Rows names the parameter table whose defaults init reads.
template <const EffectModuleParameter* Rows, const char* Name>
struct Decimator
{
    using State = DecimatorState;
    static constexpr const char* name = Name;
    static constexpr int count = 3;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return Rows; }

    static void updateParameter (State& s, int index)
    {
        if (index == 1)
        {
            s.params.working[1] = decimatorHoldStep (s.params.working[1], 0.8f);
            s.inverseStep = 1.0f / s.params.working[1];
        }
        else if (index == 2)
        {
            // The bit count is the clamped setting itself, not its percentage: an integer setting gives
            // exactly that many bits.
            const EffectModuleParameter& row = Rows[2];
            s.params.working[2] = mapModuleParameterValue (
                1, truncateToInt32 (s.params.stored[2]), static_cast<float> (row.minValue),
                static_cast<float> (row.maxValue), row.scale, s.params.modulation[2]);
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.hold = {};
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float g = s.params.working[0];
        const float step = s.params.working[1];
        const float scale = decimatorQuantiserScale (truncateToInt32 (s.params.working[2]));
        const float inverseScale = 1.0f / scale;

        float dry[moduleBlockFloats];
        for (int i = 0; i < moduleBlockFloats; ++i)
            dry[i] = block[i];
        runDecimatorHold (s.hold, block, step, s.inverseStep);
        for (int i = 0; i < moduleBlockFloats; ++i)
            block[i] = static_cast<float> (truncateToWord (scale * block[i])) * inverseScale * g + (1.0f - g) * dry[i];
    }
};

constexpr char decimatorName[] = "Decimator";
constexpr char sp1200RingName[] = "SP1200 ring";
} // namespace

const EffectModuleDescriptor decimatorModule = ModuleEntryPoints<Decimator<decimatorParameters, decimatorName>>::descriptor (
    decimatorParameters, 0, noModuleGroups);
const EffectModuleDescriptor sp1200RingModule =
    ModuleEntryPoints<Decimator<sp1200RingParameters, sp1200RingName>>::descriptor (sp1200RingParameters, 0,
                                                                                    noModuleGroups);
