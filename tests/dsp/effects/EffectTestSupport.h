#pragma once

#include "dsp/effects/MorFX.h"
#include "tests/support/OptimisationNamespace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Small audio fixtures for the effect tests: interleaved stereo buffers, block-wise processing and
// level measurements.
namespace effect_test
{
inline namespace VANTOR_TEST_OPTIMISATION
{
inline constexpr float testRates[] = { 44100.0f, 48000.0f, 96000.0f, 192000.0f };

using Frames = std::vector<float>; // interleaved L, R

// One parameter value to set on an effect before its sample rate.
struct Setting
{
    int index;
    float value;
};

inline Frames sine (int count, double hz, double rate, float amplitude = 0.5f)
{
    Frames frames (2 * (std::size_t) count);
    for (int i = 0; i < count; ++i)
        frames[2 * (std::size_t) i] = frames[2 * (std::size_t) i + 1] = amplitude
                                                                        * (float) std::sin (2.0 * M_PI * hz * i / rate);
    return frames;
}

// Deterministic white noise in -amplitude..amplitude, different on the two channels.
inline Frames noise (int count, float amplitude = 0.5f)
{
    Frames frames (2 * (std::size_t) count);
    std::uint32_t state = 12345u;
    for (auto& x : frames)
    {
        state = state * 1664525u + 1013904223u;
        x = amplitude * ((float) (state >> 8) / 8388608.0f - 1.0f);
    }
    return frames;
}

// Processes the frames in place in blocks of `block` frames with the silent flag clear.
inline void run (MorFX& effect, Frames& frames, int block = 512)
{
    const int count = (int) (frames.size() / 2);
    for (int start = 0; start < count; start += block)
    {
        bool silent = false;
        effect.process (frames.data() + 2 * start, std::min (block, count - start), 0.0, &silent);
    }
}

// Lets the audio side take the values set since the last block: parameters and tempo reach an effect's
// working values at the start of its next block. Processes one silent frame.
inline void takeChanges (MorFX& effect)
{
    float frame[2] = { 0.0f, 0.0f };
    bool silent = false;
    effect.process (frame, 1, 0.0, &silent);
}

inline double rms (const Frames& frames, int channel, int fromFrame, int toFrame)
{
    double sum = 0.0;
    for (int i = fromFrame; i < toFrame; ++i)
        sum += (double) frames[2 * (std::size_t) i + (std::size_t) channel]
               * frames[2 * (std::size_t) i + (std::size_t) channel];
    return std::sqrt (sum / std::max (1, toFrame - fromFrame));
}

inline bool allFinite (const Frames& frames)
{
    for (float x : frames)
        if (! std::isfinite (x))
            return false;
    return true;
}

inline std::string display (const MorFX& effect, int index, float value)
{
    char text[MorFX::textCapacity] = {};
    effect.getParameterDisplay (index, text, sizeof text, value);
    return text;
}

inline std::string name (const MorFX& effect, int index)
{
    char text[MorFX::textCapacity] = {};
    effect.getParameterName (index, text, sizeof text);
    return text;
}

inline Frames silence (int count)
{
    return Frames (2 * (std::size_t) count, 0.0f);
}

// One frame of (left, right) followed by silence.
inline Frames impulse (int count, float left = 1.0f, float right = 1.0f)
{
    Frames frames = silence (count);
    frames[0] = left;
    frames[1] = right;
    return frames;
}

// RMS of the mono sum L + R over frames [fromFrame, toFrame).
inline double monoRms (const Frames& frames, int fromFrame, int toFrame)
{
    double sum = 0.0;
    for (int i = fromFrame; i < toFrame; ++i)
    {
        const double x = (double) frames[2 * (std::size_t) i] + frames[2 * (std::size_t) i + 1];
        sum += x * x;
    }
    return std::sqrt (sum / std::max (1, toFrame - fromFrame));
}

// First frame from `fromFrame` on at which |L| or |R| exceeds the threshold, or -1.
inline int firstFrameAbove (const Frames& frames, float threshold, int fromFrame = 0)
{
    for (std::size_t i = 2 * (std::size_t) fromFrame; i < frames.size(); ++i)
        if (std::fabs (frames[i]) > threshold)
            return (int) (i / 2);
    return -1;
}

// Runs one sounding block, then silent blocks of `block` frames until one passes untouched; returns how
// many silent blocks were processed (at most `limit`). Each processed silent block clears the flag; the
// block that passes keeps it set and its contents.
inline int silentBlocksProcessed (MorFX& effect, int block, int limit)
{
    Frames frames = noise (block);
    run (effect, frames, block);
    for (int processed = 0; processed < limit; ++processed)
    {
        Frames quiet (2 * (std::size_t) block, 0.0f);
        quiet[0] = 0.25f; // a marker that an untouched block keeps
        bool silent = true;
        effect.process (quiet.data(), block, 0.0, &silent);
        if (silent)
            return quiet[0] == 0.25f ? processed : -1;
    }
    return limit;
}

// NaN, infinities and huge values in, finite audio out, and the effect still sounds finite afterwards.
inline void expectFiniteUnderHostileInput (MorFX& effect)
{
    Frames hostile = noise (2048);
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               3.0e38f,
                               -1.0e30f,
                               1.0e-40f };
    for (std::size_t i = 0; i < hostile.size(); i += 37)
        hostile[i] = specials[(i / 37) % std::size (specials)];
    run (effect, hostile);
    EXPECT_TRUE (allFinite (hostile));

    Frames after = noise (4096);
    run (effect, after);
    EXPECT_TRUE (allFinite (after));
}
// Feeds silent blocks flagged silent until the effect returns one untouched (its tail has run out) or
// `limit` frames have passed, counting frames from `startFrame`.
struct SilentTail
{
    int lastSounding = -1; // last frame with |L| + |R| above 1e-5
    int untouchedAt = -1; // first frame of the block returned untouched, or -1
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
            if (std::fabs (out[2 * (std::size_t) i]) + std::fabs (out[2 * (std::size_t) i + 1]) > 1e-5f)
                tail.lastSounding = frame + i;
    }
    return tail;
}
} // namespace VANTOR_TEST_OPTIMISATION
} // namespace effect_test
