// "Reverb Spacy": a stereo reverb whose tail is tilted by the input level. The pre-delay tap, scaled by
// "Early", is mixed with the direct input; four diffusers per channel and the tone pair follow; the ring is
// made of six single all-pass stages with the tone pair on every long line; the tap mix weighs the stages by
// 1 - e or 1 + e, e being the smoothed power of the summed input.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ReverbHalls.h"

namespace
{
using namespace reverb;

constexpr int preDelayFloats = 32768;
constexpr std::int32_t preDelayMask = preDelayFloats - 1;

struct SpacyState
{
    float preDelay[preDelayFloats]; // interleaved frames
    std::int32_t preDelayIndex;
    float diffusers[8][diffuserLineSize]; // 0 to 3 left, 4 to 7 right
    std::int32_t diffuserIndex;
    float shortLines[6][shortLineSize];
    std::int32_t shortIndex;
    float longLines[6][longLineSize];
    std::int32_t longIndex;
    float diffuserLengths[8];
    float longLengths[6];
    float shortLengths[6];
    ToneSets tone;
    float outputLo[2];
    float outputHi[2];
    float longLo[6];
    float longHi[6];
    float energy;
    ParameterBlock<8> params;
};
static_assert (sizeof (SpacyState) == 1245500);

constexpr float spacyDiffuserLengths[8] = { 218.736f, 486.42297f, 868.329f, 745.29f,
                                            133.623f, 333.837f,   492.597f, 631.071f };
constexpr float spacyShortLengths[6] = { 1169.091f, 764.694f, 1387.8269f, 895.2299f, 1316.8259f, 1010.772f };

struct ReverbSpacy
{
    using State = SpacyState;
    static constexpr const char* name = "Reverb Spacy";
    static constexpr int count = 8;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return reverbSpacyParameters; }

    // The tone sets follow the smoothed values in process, not the working values here.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        switch (index)
        {
            case 1: w = 8192.0f * w; break;
            case 3: w = 0.35f + 0.47f * w; break;
            case 4: w = 0.45f + 0.47f * w; break;
            case 5: w = 0.85f * w; break;
            case 6: w = loCutPosition (w); break;
            case 7: w = hiCutPosition (w); break;
            default: break;
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void toneFromSmoothed (State& s)
    {
        setLoCut (s.tone, s.params.smoothed[6]);
        setHiCut (s.tone, s.params.smoothed[7]);
    }

    static void reset (State& s)
    {
        clearFloats (s.preDelay, preDelayFloats);
        clearFloats (&s.diffusers[0][0], 8 * diffuserLineSize);
        clearFloats (&s.shortLines[0][0], 6 * shortLineSize);
        clearFloats (&s.longLines[0][0], 6 * longLineSize);
        s.preDelayIndex = s.diffuserIndex = s.shortIndex = s.longIndex = 0;
        for (int i = 0; i < 2; ++i)
            s.outputLo[i] = s.outputHi[i] = 0.0f;
        for (int i = 0; i < 6; ++i)
            s.longLo[i] = s.longHi[i] = 0.0f;
        s.energy = 0.01f;
        for (int i = 0; i < 8; ++i)
            s.diffuserLengths[i] = spacyDiffuserLengths[i];
        for (int i = 0; i < 6; ++i)
        {
            s.longLengths[i] = hallLongLengths[i];
            s.shortLengths[i] = spacyShortLengths[i];
        }
        s.params.snap();
        toneFromSmoothed (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        toneFromSmoothed (s);
    }

    // Four diffusers in series, all with the positive coefficient, over one channel in place.
    static void diffuse (State& s, int first, float* x, float g)
    {
        float taps[4][frames];
        for (int j = 0; j < 4; ++j)
            readTaps (s.diffusers[first + j], diffuserMask, s.diffuserIndex, s.diffuserLengths[first + j], taps[j]);
        float v[frames];
        for (int j = 0; j < 4; ++j)
        {
            diffuserAllpass (x, taps[j], v, g);
            writeValues (s.diffusers[first + j], diffuserMask, s.diffuserIndex, v);
        }
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float s0 = s.params.smooth (0, c);
        const float oldLo = s.params.smoothed[6];
        if (s.params.smooth (6, c) != oldLo)
            setLoCut (s.tone, s.params.smoothed[6]);
        const float oldHi = s.params.smoothed[7];
        if (s.params.smooth (7, c) != oldHi)
            setHiCut (s.tone, s.params.smoothed[7]);
        const float* w = s.params.working;

        // Pre-delay tap scaled by "Early" plus the direct input, at half level.
        float left[frames];
        float right[frames];
        readStereoTaps (s.preDelay, preDelayMask, s.preDelayIndex, evenPreDelay (w[1]), left, right);
        for (int n = 0; n < frames; ++n)
        {
            left[n] = (w[2] * left[n] + block[2 * n]) * 0.5f;
            right[n] = (w[2] * right[n] + block[2 * n + 1]) * 0.5f;
        }
        s.preDelayIndex = writeStereoBlock (s.preDelay, preDelayMask, s.preDelayIndex, block);

        diffuse (s, 0, left, w[3]);
        diffuse (s, 4, right, w[3]);
        s.diffuserIndex = advanceMono (s.diffuserIndex, diffuserMask);
        cutFilterPair (s.tone, s.outputLo[0], s.outputHi[0], left);
        cutFilterPair (s.tone, s.outputLo[1], s.outputHi[1], right);

        // The ring: the long lines' taps are damped by the tone pair, then each stage is an all-pass on the
        // short line whose input is the scaled previous long line plus the diffused signal.
        float feedback[6][frames];
        for (int k = 0; k < 6; ++k)
        {
            readTaps (s.longLines[k], longMask, s.longIndex, s.longLengths[k], feedback[k]);
            cutFilterPair (s.tone, s.longLo[k], s.longHi[k], feedback[k]);
        }
        const float decay = w[5];
        const float dif = w[4];
        float stages[6][frames];
        for (int k = 0; k < 6; ++k)
        {
            float t[frames];
            readTaps (s.shortLines[k], shortMask, s.shortIndex, s.shortLengths[k], t);
            const float* y = (k & 1) == 0 ? left : right;
            const float* previous = feedback[(k + 5) % 6];
            float a[frames];
            for (int n = 0; n < frames; ++n)
            {
                a[n] = decay * previous[n] - t[n] * dif + y[n];
                stages[k][n] = a[n] * dif + t[n];
            }
            writeValues (s.shortLines[k], shortMask, s.shortIndex, a);
        }
        for (int k = 0; k < 6; ++k)
            writeValues (s.longLines[k], longMask, s.longIndex, stages[k]);
        s.shortIndex = advanceMono (s.shortIndex, shortMask);
        s.longIndex = advanceMono (s.longIndex, longMask);

        // Tap mix weighted by the input energy.
        float wetL[frames];
        float wetR[frames];
        float e = s.energy;
        for (int n = 0; n < frames; ++n)
        {
            const float q = block[2 * n] + block[2 * n + 1];
            e = q * q * 0.0003f + e * 0.9997f;
            const float g1 = 1.0f - e;
            const float g2 = e + 1.0f;
            const float* b0 = stages[0];
            const float* b1 = stages[1];
            const float* b2 = stages[2];
            const float* b3 = stages[3];
            const float* b4 = stages[4];
            const float* b5 = stages[5];
            wetL[n] = b0[n] * 0.4f * g1 + b1[n] * 0.35f * g2 + b2[n] * 0.2f * g1 + b3[n] * 0.2f * g2 + b4[n] * 0.4f * g1;
            wetR[n] = b1[n] * 0.15f * g2 + b2[n] * 0.35f * g1 + b3[n] * 0.36f * g2 + b4[n] * 0.4f * g1
                      + b5[n] * 0.4f * g2;
        }
        s.energy = denormalGuard (e);
        blendDryWet (block, wetL, wetR, s0);
    }
};
} // namespace

const EffectModuleDescriptor reverbSpacyModule = ModuleEntryPoints<ReverbSpacy>::descriptor (reverbSpacyParameters, 0,
                                                                                             noModuleGroups);
