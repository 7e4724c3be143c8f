#pragma once

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleHelpers.h"

#include <cstdint>

// The blocks the reverb modules are built from: delay lines read and written one whole block at a time, the
// Lo Cut / Hi Cut tone pair, Schroeder all-pass diffusers and the all-pass pair stage of the decay ring.
//
// Every formula is written in the order the sums and products are formed, in single precision: the modules
// depend on that order to give the same output on every build.
//
// Delay lines are arrays of a power-of-two size addressed through a mask. A block first reads its 64 taps,
// then computes, then writes its 64 new values and moves the write index down by 64 (128 floats for the
// interleaved stereo pre-delay line), so a line delays by exactly its truncated length when that is at least
// one block.

namespace reverb
{
inline constexpr int frames = moduleBlockFrames;

// ---- Tone filters ------------------------------------------------------------------------------------

struct ToneSets
{
    float aL;
    float hL;
    float dL;
    float aH;
    float bH;
    float cH;
};

// Working values of the "Lo Cut" and "Hi Cut" rows (x = 0..1), positions on the cutoffPosition scale.
inline float loCutPosition (float x)
{
    return 0.2811757f * x + 0.49649322f;
}

inline float hiCutPosition (float x)
{
    return 0.99298644f - 0.16549774f * x;
}

// The first-order coefficient at a position: the one-pole high-pass table entry trunc(position * 1024),
// read without interpolation (an index outside the table, or NaN, reads the nearest end).
float toneCoefficient (float position);

void setLoCut (ToneSets& sets, float position);
void setHiCut (ToneSets& sets, float position);

// One-pole high-pass with unity gain at the Nyquist frequency; z is its state.
inline float loCutHighPass (const ToneSets& t, float& z, float x)
{
    const float hx = t.hL * x;
    const float u = t.dL * z + hx;
    z = t.aL * z + hx;
    return u;
}

// First-order high shelf: unity at DC, -6 dB at the Nyquist frequency.
inline float hiCutShelf (const ToneSets& t, float& z, float u)
{
    const float uc = u * t.cH;
    const float y = t.bH * z - uc * 0.498813f + u;
    z = t.aH * z + uc;
    return y;
}

// The Lo Cut high-pass then the Hi Cut shelf over one block, in place, each with its own state.
inline void cutFilterPair (const ToneSets& t, float& loState, float& hiState, float* x)
{
    float lo = loState;
    float hi = hiState;
    for (int n = 0; n < frames; ++n)
        x[n] = hiCutShelf (t, hi, loCutHighPass (t, lo, x[n]));
    loState = denormalGuard (lo);
    hiState = denormalGuard (hi);
}

// The Hi Cut shelf alone over one block, in place.
inline void hiCutShelfBlock (const ToneSets& t, float& state, float* x)
{
    float z = state;
    for (int n = 0; n < frames; ++n)
        x[n] = hiCutShelf (t, z, x[n]);
    state = denormalGuard (z);
}

// ---- Block delay lines -------------------------------------------------------------------------------

// The 64 taps of a mono line: tap n is read trunc(length) samples behind new value n.
inline void readTaps (const float* line, std::int32_t mask, std::int32_t writeIndex, float length, float* taps)
{
    const std::int32_t start = (writeIndex + static_cast<std::int32_t> (length)) & mask;
    for (int n = 0; n < frames; ++n)
        taps[n] = line[(start - n) & mask];
}

// Writes a block of new values into a mono line (the write index moves afterwards, once per group).
// Values too small to be heard are flushed so that a dying tail never runs on denormal numbers.
inline void writeValues (float* line, std::int32_t mask, std::int32_t writeIndex, const float* values)
{
    for (int n = 0; n < frames; ++n)
        line[(writeIndex - n) & mask] = denormalGuard (values[n]);
}

inline std::int32_t advanceMono (std::int32_t writeIndex, std::int32_t mask)
{
    return (writeIndex - frames) & mask;
}

// Pre-delay length in floats: the working value truncated, rounded down to even.
inline std::int32_t evenPreDelay (float working)
{
    return truncateToInt32 (working) & ~1;
}

// Taps of the interleaved stereo pre-delay line, `distance` floats (even) behind the block's frames.
inline void readStereoTaps (const float* line, std::int32_t mask, std::int32_t writeIndex, std::int32_t distance,
                            float* left, float* right)
{
    const std::int32_t start = (writeIndex + distance) & (mask - 1);
    for (int n = 0; n < frames; ++n)
    {
        left[n] = line[(start - 2 * n) & mask];
        right[n] = line[(start - 2 * n - 1) & mask];
    }
}

// Writes the block's raw input frames into the stereo line and moves its write index down by 128.
inline std::int32_t writeStereoBlock (float* line, std::int32_t mask, std::int32_t writeIndex, const float* block)
{
    for (int n = 0; n < frames; ++n)
    {
        line[(writeIndex - 2 * n) & mask] = block[2 * n];
        line[(writeIndex - 2 * n - 1) & mask] = block[2 * n + 1];
    }
    return (writeIndex - 2 * frames) & mask;
}

// Mono pre-delay: half the sum of the two input channels per frame; the tap is `distance` samples behind.
inline std::int32_t writeMonoInput (float* line, std::int32_t mask, std::int32_t writeIndex, const float* block)
{
    for (int n = 0; n < frames; ++n)
        line[(writeIndex - n) & mask] = block[2 * n + 1] * 0.5f + block[2 * n] * 0.5f;
    return (writeIndex - frames) & mask;
}

inline void readMonoTaps (const float* line, std::int32_t mask, std::int32_t writeIndex, std::int32_t distance,
                          float* taps)
{
    const std::int32_t start = (writeIndex + distance) & mask;
    for (int n = 0; n < frames; ++n)
        taps[n] = line[(start - n) & mask];
}

// ---- All-pass sections ---------------------------------------------------------------------------------

// Schroeder all-pass with signed coefficient g over one block: x is replaced by the output, v receives what
// the line is to store; taps are the line's 64 taps.
inline void diffuserAllpass (float* x, const float* taps, float* v, float g)
{
    for (int n = 0; n < frames; ++n)
    {
        const float vn = x[n] - taps[n] * g;
        x[n] = vn * g + taps[n];
        v[n] = vn;
    }
}

// One stage of the decay ring built from two all-passes around the feedback sum: the first (+dif) on the
// stage input x with short-line taps s, the second (-dif) whose delayed signal t has passed the Hi Cut shelf;
// `feedback` holds the taps of the previous stage's long line, scaled by the stage decay e. Outputs: the two
// short lines' new values and the stage output b (the long line's new value).
inline void allpassPairStage (const float* x, const float* s, const float* t, const float* feedback, float dif, float e,
                              float* shortFirst, float* shortSecond, float* out)
{
    const float negativeDif = dif * -1.0f;
    for (int n = 0; n < frames; ++n)
    {
        const float a = x[n] - s[n] * dif;
        const float b = a * dif + s[n];
        const float a2 = e * feedback[n] + t[n] * dif + b;
        shortFirst[n] = a;
        shortSecond[n] = a2;
        out[n] = a2 * negativeDif + t[n];
    }
}

// The dry/wet blend written over an interleaved block: out = s0 * wet + (1 - s0) * in.
inline void blendDryWet (float* block, const float* wetLeft, const float* wetRight, float s0)
{
    const float dry = 1.0f - s0;
    for (int n = 0; n < frames; ++n)
    {
        block[2 * n] = s0 * wetLeft[n] + dry * block[2 * n];
        block[2 * n + 1] = s0 * wetRight[n] + dry * block[2 * n + 1];
    }
}

// ---- The ring of six all-pass pair stages -------------------------------------------------------------

inline constexpr int shortLineSize = 8192;
inline constexpr int longLineSize = 32768;
inline constexpr std::int32_t shortMask = shortLineSize - 1;
inline constexpr std::int32_t longMask = longLineSize - 1;

// Runs the ring over one block. Stage k is fed by xEven (k = 0, 2, 4) or xOdd (k = 1, 3, 5) and by the taps
// of long line k - 1 (stage 0 by long line 5) scaled by its decay; its output goes to out[k] and into long
// line k. The state provides shortLines[12][8192], longLines[6][32768], shortIndex, longIndex,
// shortLengths[12], longLengths[6], tone and stageStates[6][2] (a reserved float, then the stage's Hi Cut
// state).
template <class State>
void runPairRing (State& s, const float* xEven, const float* xOdd, float dif, const float* decays,
                  float (&out)[6][frames])
{
    float feedback[6][frames];
    for (int k = 0; k < 6; ++k)
        readTaps (s.longLines[k], longMask, s.longIndex, s.longLengths[k], feedback[k]);

    for (int k = 0; k < 6; ++k)
    {
        float first[frames];
        float second[frames];
        readTaps (s.shortLines[2 * k], shortMask, s.shortIndex, s.shortLengths[2 * k], first);
        readTaps (s.shortLines[2 * k + 1], shortMask, s.shortIndex, s.shortLengths[2 * k + 1], second);
        hiCutShelfBlock (s.tone, s.stageStates[k][1], second);

        float newFirst[frames];
        float newSecond[frames];
        allpassPairStage ((k & 1) == 0 ? xEven : xOdd, first, second, feedback[(k + 5) % 6], dif, decays[k], newFirst,
                          newSecond, out[k]);
        writeValues (s.shortLines[2 * k], shortMask, s.shortIndex, newFirst);
        writeValues (s.shortLines[2 * k + 1], shortMask, s.shortIndex, newSecond);
    }
    for (int k = 0; k < 6; ++k)
        writeValues (s.longLines[k], longMask, s.longIndex, out[k]);
    s.shortIndex = advanceMono (s.shortIndex, shortMask);
    s.longIndex = advanceMono (s.longIndex, longMask);
}

// The tap mix of the stereo halls: the channel's diffused signal scaled by "Early" plus a fixed mix of the
// stage outputs; w0 weighs stage 0 in the right channel.
inline void stereoHallMix (const float (&b)[6][frames], const float* yL, const float* yR, float early, float w0,
                           float* wetL, float* wetR)
{
    for (int n = 0; n < frames; ++n)
    {
        const float common = ((0.38f * b[1][n] + 0.45f * b[2][n]) + 0.4f * b[3][n]) + 0.45f * b[4][n];
        wetL[n] = (early * yL[n] + common) + 0.55f * b[5][n];
        wetR[n] = (early * yR[n] + common) + w0 * b[0][n];
    }
}

// The tap mix of the mono-fed hall.
inline void monoHallMix (const float (&b)[6][frames], const float* y, float early, float* wetL, float* wetR)
{
    for (int n = 0; n < frames; ++n)
    {
        const float t = early * y[n] + b[1][n] * 0.38f + b[2][n] * 0.45f + b[3][n] * 0.4f + b[4][n] * 0.45f;
        wetL[n] = t + b[5][n] * 0.55f;
        wetR[n] = t + b[0][n] * 0.32f;
    }
}

// Zeroes `count` floats.
void clearFloats (float* values, std::int64_t count);
} // namespace reverb
