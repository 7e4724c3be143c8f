#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/MorFXFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Small signal helpers for effect tests: interleaved stereo buffers, block-wise rendering and level
// measurements.
namespace effect_signals
{
using Frames = std::vector<float>; // interleaved L, R

inline Frames silence (int frames)
{
    return Frames (static_cast<std::size_t> (2 * frames), 0.0f);
}

inline Frames impulse (int frames, float left = 1.0f, float right = 1.0f)
{
    auto out = silence (frames);
    out[0] = left;
    out[1] = right;
    return out;
}

// Deterministic white noise in -amplitude..amplitude.
inline Frames noise (int frames, float amplitude = 0.5f, unsigned seed = 1)
{
    Frames out (static_cast<std::size_t> (2 * frames));
    for (auto& x : out)
    {
        seed = seed * 1664525u + 1013904223u;
        x = amplitude * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
    }
    return out;
}

// Processes the whole buffer in place in blocks of `block` frames with the silent flag clear.
inline void render (MorFX& effect, Frames& frames, int block = 256)
{
    const int total = static_cast<int> (frames.size() / 2);
    for (int start = 0; start < total; start += block)
    {
        bool silent = false;
        effect.process (frames.data() + 2 * start, std::min (block, total - start), 0.0, &silent);
    }
}

// Root mean square of one channel (0 left, 1 right, 2 the mono sum L + R) over frames [from, to).
inline double rms (const Frames& frames, int from, int to, int channel)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
    {
        const auto at = static_cast<std::size_t> (2 * i);
        const double x = channel == 2 ? frames[at] + frames[at + 1] : frames[at + static_cast<std::size_t> (channel)];
        sum += x * x;
    }
    return to > from ? std::sqrt (sum / (to - from)) : 0.0;
}

inline bool allFinite (const Frames& frames)
{
    return std::all_of (frames.begin(), frames.end(), [] (float x) { return std::isfinite (x); });
}

// First frame at which |L| or |R| exceeds the threshold, or -1.
inline int firstFrameAbove (const Frames& frames, float threshold, int from = 0)
{
    for (std::size_t i = 2 * static_cast<std::size_t> (from); i < frames.size(); ++i)
        if (std::abs (frames[i]) > threshold)
            return static_cast<int> (i / 2);
    return -1;
}

inline std::string nameOf (const MorFX& effect, int index)
{
    char text[MorFX::textCapacity] = {};
    effect.getParameterName (index, text, sizeof (text));
    return text;
}

inline std::string displayOf (const MorFX& effect, int index, float value)
{
    char text[MorFX::textCapacity] = {};
    effect.getParameterDisplay (index, text, sizeof (text), value);
    return text;
}
// The factory row of an effect: its name in name mode, and an object of its class carrying the tag.
template <typename Effect>
void expectFactoryRow (unsigned id, const char* name)
{
    char text[MorFX::textCapacity] = {};
    EXPECT_EQ (createMorFX (id, text, 7), nullptr);
    EXPECT_STREQ (text, name);

    std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 7));
    EXPECT_NE (dynamic_cast<Effect*> (effect.get()), nullptr);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getTag(), 7);
    EXPECT_EQ (nameOf (*effect, -1), name);
}

// Feeds silent blocks flagged silent until the effect returns one untouched (its tail has run out) or
// `limit` frames have passed. Frames are counted from `startFrame`.
struct SilentTail
{
    int lastSounding = -1; // last frame with |L| + |R| above 1e-5
    int untouchedAt = -1;  // first frame of the block returned untouched, or -1
};

inline SilentTail runSilentTail (MorFX& effect, int block, int startFrame, int limit)
{
    SilentTail tail;
    for (int frame = startFrame; frame < limit && tail.untouchedAt < 0; frame += block)
    {
        Frames out = silence (block);
        bool silent = true;
        effect.process (out.data(), block, 0.0, &silent);
        if (silent) // a processed block always clears the flag
        {
            tail.untouchedAt = frame;
            EXPECT_EQ (out, silence (block));
        }
        for (int i = 0; i < block; ++i)
            if (std::abs (out[2 * i]) + std::abs (out[2 * i + 1]) > 1e-5f)
                tail.lastSounding = frame + i;
    }
    return tail;
}
} // namespace effect_signals
