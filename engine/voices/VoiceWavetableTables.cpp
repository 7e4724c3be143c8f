/*
 * Holds the fixed per-oscillator numbers of the unison voice and computes where each wavetable mip
 * level begins and how long its waves are. The level table is built at compile time, so a lookup
 * only indexes a constant array. The unison numbers and the level table do not depend on each
 * other.
 */
#include "engine/voices/VoiceWavetableTables.h"

namespace wavetable_tables
{
// Offsets come in opposite pairs (0/1, 3/6, 4/5, 7/8), and the weights below put the two of a pair
// on different sides.
const float detune[oscillators] = { 0.03481f, -0.03481f, 0.0f, 0.057f, 0.041111f, -0.041111f, -0.057f, 0.0196f, -0.0196f };
const float leftWeight[oscillators] = { 1.5f, 0.0f, 1.0f, 0.0f, 1.5f, 0.0f, 1.5f, 0.0f, 1.5f };
const float rightWeight[oscillators] = { 0.0f, 1.5f, 1.0f, 1.5f, 0.0f, 1.5f, 0.0f, 1.5f, 0.0f };
const float startPhase[oscillators] = { 1.0f, 1.3433f, 1.8777f, 1.2109f, 1.4711f, 1.6511f, 1.9377f, 1.1133f, 1.5977f };

const float voicing[voicingRows][oscillators] = {
    { 1, 1, 1, 1, 1, 1, 1, 1, 1 },
    { 2, 2, 1, 2, 2, 2, 2, 2, 2 },
    { 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
    { 1, 1, 1, 2, 2, 1, 1, 2, 2 },
    { 1, 1, 1, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f },
    { 1.4983071f, 1.4983071f, 1, 1.4983071f, 1.4983071f, 1.4983071f, 1.4983071f, 1.4983071f, 1.4983071f },
    { 0.6674199f, 0.6674199f, 1, 0.6674199f, 0.6674199f, 0.6674199f, 0.6674199f, 0.6674199f, 0.6674199f },
};
} // namespace wavetable_tables

#include "engine/voices/VoiceWaveReader.h"

namespace
{
struct Levels
{
    std::int64_t offset[wavetableMipLevels] {};
    int length[wavetableMipLevels] {};
};

constexpr Levels makeLevels()
{
    Levels l;
    int length = 2049;
    std::int64_t offset = 0;
    for (int k = 0; k < wavetableMipLevels; ++k)
    {
        l.offset[k] = offset;
        l.length[k] = length;
        // Counted in samples, not bytes: lengths run 2049, 1025, 513, so level 1 starts at 2049 *
        // wavetableWaveCount.
        offset += static_cast<std::int64_t> (length) * wavetableWaveCount;
        length = (length >> 1) + 1;
    }
    return l;
}

constexpr Levels levels = makeLevels();
} // namespace

namespace wave_reader
{
// The level is not checked: it must lie in 0 to wavetableMipLevels - 1.
std::int64_t levelOffset (int level) noexcept
{
    return levels.offset[level];
}

int levelLength (int level) noexcept
{
    return levels.length[level];
}
} // namespace wave_reader
