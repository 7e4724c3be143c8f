#pragma once

#include "catalogue/modules/ReverbBlocks.h"

// The state layouts and shared signal paths of the reverbs whose ring is made of all-pass pair stages: the
// stereo halls (a pre-delay line, two chains of four diffusers, the ring) and the mono-fed hall (the input
// summed to mono at the pre-delay, one chain of diffusers, the same ring and tap mix), which the gated
// reverbs extend.

namespace reverb
{
inline constexpr int diffuserLineSize = 4096;
inline constexpr std::int32_t diffuserMask = diffuserLineSize - 1;
inline constexpr int hallPreDelayFloats = 32768;
inline constexpr std::int32_t hallPreDelayMask = hallPreDelayFloats - 1;

template <int PreDelayFloats>
struct StereoHallState
{
    float preDelay[PreDelayFloats]; // interleaved frames
    float diffusers[8][diffuserLineSize]; // 0 to 3 left chain, 4 to 7 right chain
    float shortLines[12][shortLineSize]; // lines 2k and 2k + 1 belong to stage k
    float longLines[6][longLineSize];
    std::int32_t preDelayIndex;
    std::int32_t diffuserIndex;
    std::int32_t shortIndex;
    std::int32_t longIndex;
    float diffuserLengths[8];
    float longLengths[6];
    float shortLengths[12];
    ToneSets tone;
    float loStates[2]; // left, right
    float hiStates[2];
    float stageStates[6][2];
    ParameterBlock<8> params;
};

struct MonoHallLines
{
    float preDelay[hallPreDelayFloats];
    float diffusers[4][diffuserLineSize];
    float shortLines[12][shortLineSize];
    float longLines[6][longLineSize];
    std::int32_t preDelayIndex;
    std::int32_t diffuserIndex;
    std::int32_t shortIndex;
    std::int32_t longIndex;
};

template <int Count>
struct MonoHallSettings
{
    float diffuserLengths[4];
    float longLengths[6];
    float shortLengths[12];
    ToneSets tone;
    float loState;
    float hiState;
    float stageStates[6][2];
    ParameterBlock<Count> params;
};

// Delay lengths of the ring shared by the large halls: short lines 0 to 11, long lines 0 to 5.
inline constexpr float hallShortLengths[12] = { 568.449f,   737.79297f, 757.19696f, 988.28094f, 1050.903f,  1336.6709f,
                                                714.86096f, 861.273f,   657.53094f, 1009.4489f, 1387.8269f, 1316.8259f };
inline constexpr float hallLongLengths[6] = { 2984.2468f, 4028.0938f, 3471.993f, 4551.1196f, 3925.7817f, 5724.18f };
inline constexpr float hallDiffuserLengths[8] = { 124.0f, 159.0f, 263.0f, 355.99997f, 121.99999f, 179.0f, 270.0f, 353.0f };
// Stage decays of the large halls relative to the "Decay" working value.
inline constexpr float hallStageDecays[6] = { 0.8f, 0.5454772f, 0.66892695f, 0.4502402f, 0.5663406f, 0.29278156f };

// Working values of the large halls' first six rows (x = 0..1); rows 6 and 7 are the tone positions.
inline float hallWorkingValue (int index, float x)
{
    switch (index)
    {
        case 1: return 128.0f + 8063.0f * x;
        case 2: return 0.15f + 0.85f * x;
        case 3: return 0.2f + 0.52f * x;
        case 4: return 0.4f + 0.3f * x;
        case 5: return 0.45f + 1.1f * x;
        case 6: return loCutPosition (x);
        case 7: return hiCutPosition (x);
        default: return x;
    }
}

// Four diffusers in series with signs +, -, +, - over x, in place. The taps of the four lines are read
// first; firstTap may process the first line's taps before they are used.
template <class FirstTap>
void diffuserChain (float (*lines)[diffuserLineSize], std::int32_t index, const float* lengths, float* x, float g,
                    FirstTap&& firstTap)
{
    float taps[4][frames];
    for (int j = 0; j < 4; ++j)
        readTaps (lines[j], diffuserMask, index, lengths[j], taps[j]);
    firstTap (taps[0]);

    const float negative = g * -1.0f;
    float v[frames];
    for (int j = 0; j < 4; ++j)
    {
        diffuserAllpass (x, taps[j], v, (j & 1) == 0 ? g : negative);
        writeValues (lines[j], diffuserMask, index, v);
    }
}

// Zeroes every line, index and filter state of a mono-fed hall and stores its delay lengths.
template <class State>
void resetMonoHall (State& s)
{
    clearFloats (s.preDelay, hallPreDelayFloats);
    clearFloats (&s.diffusers[0][0], 4 * diffuserLineSize);
    clearFloats (&s.shortLines[0][0], 12 * shortLineSize);
    clearFloats (&s.longLines[0][0], 6 * longLineSize);
    s.preDelayIndex = s.diffuserIndex = s.shortIndex = s.longIndex = 0;
    for (int i = 0; i < 4; ++i)
        s.diffuserLengths[i] = hallDiffuserLengths[i];
    for (int i = 0; i < 6; ++i)
        s.longLengths[i] = hallLongLengths[i];
    for (int i = 0; i < 12; ++i)
        s.shortLengths[i] = hallShortLengths[i];
    s.loState = s.hiState = 0.0f;
    for (auto& stage : s.stageStates)
        stage[0] = stage[1] = 0.0f;
}

struct MonoHallValues
{
    float preDelay;
    float early;
    float density;
    float diffusion;
    float decay;
    float dryWet;
};

// One block of the mono-fed hall. inputGate runs over the 64 pre-delay taps before the diffusers; outputGate
// over the two wet channels before the dry/wet blend.
template <class State, class InputGate, class OutputGate>
void processMonoHall (State& s, float* block, const MonoHallValues& v, InputGate&& inputGate, OutputGate&& outputGate)
{
    float y[frames];
    readMonoTaps (s.preDelay, hallPreDelayMask, s.preDelayIndex, evenPreDelay (v.preDelay), y);
    s.preDelayIndex = writeMonoInput (s.preDelay, hallPreDelayMask, s.preDelayIndex, block);
    inputGate (y);

    diffuserChain (s.diffusers, s.diffuserIndex, s.diffuserLengths, y, v.density, [] (float*) {});
    s.diffuserIndex = advanceMono (s.diffuserIndex, diffuserMask);
    cutFilterPair (s.tone, s.loState, s.hiState, y);

    float decays[6];
    for (int k = 0; k < 6; ++k)
        decays[k] = v.decay * hallStageDecays[k];
    float stages[6][frames];
    runPairRing (s, y, y, v.diffusion, decays, stages);

    float wetL[frames];
    float wetR[frames];
    monoHallMix (stages, y, v.early, wetL, wetR);
    outputGate (wetL, wetR);
    blendDryWet (block, wetL, wetR, v.dryWet);
}
} // namespace reverb
