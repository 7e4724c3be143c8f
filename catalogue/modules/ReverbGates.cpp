// "Reverb In Gate" and "Reverb Out Gate": the mono-fed hall of "Reverb Large 2" with a level gate. A peak
// follower with fast attack and slow release drives a gain that falls steeply once the followed level drops
// below the threshold set by the ninth control. "Reverb In Gate" gates the pre-delay output before the
// diffusers; "Reverb Out Gate" gates both wet channels by the larger of their levels, and smooths more of its
// controls.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ReverbHalls.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace reverb;

struct GateLines : MonoHallLines
{
    float gateEnvelope;
};

struct GatedState : GateLines, MonoHallSettings<9>
{
};
static_assert (sizeof (GatedState) == 1376588);

// One step of the gate: follows |v| and returns the gain for it. The gain is exactly 1 while the envelope
// is at least 1 + threshold, and min(1, envelope - threshold)^8 below.
inline float gateGain (float& envelope, float v, float threshold, float attack, float release)
{
    const float a = std::fabs (v);
    const float c = envelope > a ? release : attack;
    envelope = (1.0f - c) * a + c * envelope;
    const float x = envelope - threshold;
    if (x >= 1.0f) // log10 (x) >= 0: the power is exactly 1
        return 1.0f;
    const float y = x > 0.0f ? std::log10 (x) : -1000.0f;
    return static_cast<float> (std::pow (10.0, static_cast<double> (8.0f * std::min (0.0f, y))));
}

template <bool GateOutput>
struct ReverbGate
{
    using State = GatedState;
    static constexpr const char* name = GateOutput ? "Reverb Out Gate" : "Reverb In Gate";
    static constexpr int count = 9;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return GateOutput ? reverbOutGateParameters : reverbInGateParameters; }

    // The input gate's tone sets follow the working values at once; the output gate's follow its smoothed
    // values in process.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        if (index == 8)
        {
            w = 3.0f * w - 3.0f;
            return;
        }
        w = hallWorkingValue (index, w);
        if constexpr (! GateOutput)
        {
            if (index == 6)
                setLoCut (s.tone, w);
            else if (index == 7)
                setHiCut (s.tone, w);
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        resetMonoHall (s);
        s.gateEnvelope = 1.0f;
        onePoleTables();
        snap (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        if constexpr (GateOutput)
        {
            setLoCut (s.tone, s.params.smoothed[6]);
            setHiCut (s.tone, s.params.smoothed[7]);
        }
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const OnePoleTables& tables = onePoleTables();
        const float attack = tables.a[0];
        const float release = tables.a[1];
        const float* w = s.params.working;
        const float threshold = w[8];
        const float s0 = s.params.smooth (0, c);

        if constexpr (GateOutput)
        {
            for (const int i : { 2, 3, 4, 5 })
                s.params.smooth (i, c);
            const float oldLo = s.params.smoothed[6];
            if (s.params.smooth (6, c) != oldLo)
                setLoCut (s.tone, s.params.smoothed[6]);
            const float oldHi = s.params.smoothed[7];
            if (s.params.smooth (7, c) != oldHi)
                setHiCut (s.tone, s.params.smoothed[7]);
            const float* sm = s.params.smoothed;
            processMonoHall (
                s, block, MonoHallValues { w[1], sm[2], sm[3], sm[4], sm[5], s0 }, [] (float*) {},
                [&s, threshold, attack, release] (float* wetL, float* wetR)
                {
                    for (int n = 0; n < frames; ++n)
                    {
                        const float level = std::max (std::fabs (wetL[n]), std::fabs (wetR[n]));
                        const float gain = gateGain (s.gateEnvelope, level, threshold, attack, release);
                        wetL[n] = wetL[n] * gain;
                        wetR[n] = wetR[n] * gain;
                    }
                });
        }
        else
        {
            processMonoHall (
                s, block, MonoHallValues { w[1], w[2], w[3], w[4], w[5], s0 },
                [&s, threshold, attack, release] (float* p)
                {
                    for (int n = 0; n < frames; ++n)
                        p[n] = gateGain (s.gateEnvelope, p[n], threshold, attack, release) * p[n];
                },
                [] (float*, float*) {});
        }
        s.gateEnvelope = denormalGuard (s.gateEnvelope);
    }
};
} // namespace

const EffectModuleDescriptor reverbInGateModule = ModuleEntryPoints<ReverbGate<false>>::descriptor (
    reverbInGateParameters, 0, noModuleGroups);
const EffectModuleDescriptor reverbOutGateModule = ModuleEntryPoints<ReverbGate<true>>::descriptor (
    reverbOutGateParameters, 0, noModuleGroups);
