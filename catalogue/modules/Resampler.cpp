// "Resampler": a converter run at a lower rate. An eight-pole low-pass whose corner follows "Rate", the
// fractional sample-and-hold of the decimator (without bit reduction) whose step follows "Decim", and a
// smoothed dry/wet mix.
#include "catalogue/modules/Decimators.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

namespace
{
constexpr int stageCount = 4;

// One channel of the pre-filter: four stages in series, each with two state values.
struct PrefilterChannel
{
    float y[stageCount];
    float v[stageCount];
};

struct ResamplerState
{
    PrefilterChannel channels[2];
    DecimatorHold hold;
    float inverseStep;
    ParameterBlock<3> params; // only the wet gain is smoothed; "Rate" and "Decim" act at once
};
static_assert (sizeof (ResamplerState) == 128);

// Runs one sample through the four stages. Each stage repeats its two-step update four times on the same
// input and hands on its v, which settles at minus its input: the four together pass a constant unchanged.
float runPrefilter (PrefilterChannel& c, float x, float k)
{
    for (int stage = 0; stage < stageCount; ++stage)
    {
        float y = c.y[stage];
        float v = c.v[stage];
        for (int sub = 0; sub < 4; ++sub)
        {
            v = v - k * y;
            y = ((v + x) - y) * k + y;
        }
        c.y[stage] = denormalGuard (y);
        c.v[stage] = denormalGuard (v);
        x = v;
    }
    return x;
}

struct Resampler
{
    using State = ResamplerState;
    static constexpr const char* name = "Resampler";
    static constexpr int count = 3;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return resamplerParameters; }

    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        if (index == 1)
            w = 0.45f * w + 0.05f;
        else if (index == 2)
        {
            w = decimatorHoldStep (w, 0.4f);
            s.inverseStep = 1.0f / w;
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.channels[0] = PrefilterChannel {};
        s.channels[1] = PrefilterChannel {};
        s.hold = {};
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float g = s.params.smooth (0, moduleSmoothingCoefficient.load (std::memory_order_relaxed));
        const float k = s.params.working[1];

        float wet[moduleBlockFloats];
        for (int n = 0; n < moduleBlockFrames; ++n)
        {
            wet[2 * n] = runPrefilter (s.channels[0], block[2 * n], k);
            wet[2 * n + 1] = runPrefilter (s.channels[1], block[2 * n + 1], k);
        }
        runDecimatorHold (s.hold, wet, s.params.working[2], s.inverseStep);
        for (int i = 0; i < moduleBlockFloats; ++i)
            block[i] = g * wet[i] + (1.0f - g) * block[i];
    }
};
} // namespace

const EffectModuleDescriptor resamplerModule = ModuleEntryPoints<Resampler>::descriptor (resamplerParameters, 0,
                                                                                         noModuleGroups);
