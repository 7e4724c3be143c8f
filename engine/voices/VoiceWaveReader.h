#pragma once

#include "engine/ContentValidation.h"
#include "engine/voices/VoiceGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The band-limited wavetable reader: one oscillator reading the mip level that suits its increment,
// crossfading two waves, interpolating linearly. Items are checked by the caller (wavetableItemSize).
namespace wave_reader
{
constexpr std::int32_t cycle = 1 << 26;
constexpr std::int32_t maximumIncrement = 1 << 25;

// Offset in samples of level k from the first sample after the header.
std::int64_t levelOffset (int level) noexcept;
int levelLength (int level) noexcept;

// The smallest level whose step is at most 65535 (2 samples of the level per output sample).
inline int levelFor (std::int32_t increment) noexcept
{
    int k = 0;
    while (k < wavetableMipLevels - 1 && (increment >> k) > 65535)
        ++k;
    return k;
}

inline const std::int16_t* wave (const std::int16_t* table, int level, int index) noexcept
{
    return table + levelOffset (level) + static_cast<std::int64_t> (index) * levelLength (level);
}

// Chooses the level and the two waves at a cycle start (h waves per crossfade step).
inline void chooseWaves (VoiceWaveOscillator& o, const std::int16_t* table, float timbre, int h) noexcept
{
    o.level = levelFor (o.increment);
    float p = std::isfinite (timbre) ? timbre * 128.0f : 0.0f;
    p = std::clamp (p, 0.0f, 128.0f);
    const int ip = static_cast<int> (p);
    const int l = ip - ip % h;
    o.weight[1] = (p - static_cast<float> (l)) / static_cast<float> (h);
    o.weight[0] = 1.0f - o.weight[1];
    o.wave[0] = wave (table, o.level, std::clamp (l, 0, wavetableWaveCount - 1));
    o.wave[1] = wave (table, o.level, std::clamp (l + h, 0, wavetableWaveCount - 1));
}

// One interpolated sample of a wave, -1..1, with the sample XOR mask.
inline float sampleAt (const std::int16_t* w, std::int32_t position, int mask) noexcept
{
    const int i = position >> 15;
    const int f = position & 0x7FFF;
    const int a = static_cast<std::int16_t> (w[i] ^ mask);
    const int b = static_cast<std::int16_t> (w[i + 1] ^ mask);
    return static_cast<float> (a * 128 + (((b - a) * f) >> 8)) * (1.0f / 4194304.0f);
}

// Advances the oscillator by one sample and returns its value (0 without a table).
inline float next (VoiceWaveOscillator& o, const std::int16_t* table, float timbre, int h, int mask) noexcept
{
    std::int32_t phase = o.phase + o.increment;
    if (phase >= cycle)
    {
        phase &= cycle - 1;
        if (table != nullptr)
            chooseWaves (o, table, timbre, h);
    }
    o.phase = phase;
    if (table == nullptr || o.wave[0] == nullptr)
        return 0.0f;
    const std::int32_t position = phase >> o.level;
    return sampleAt (o.wave[1], position, mask) * o.weight[1] + sampleAt (o.wave[0], position, mask) * o.weight[0];
}
} // namespace wave_reader
