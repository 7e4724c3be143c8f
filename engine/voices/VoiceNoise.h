#pragma once

#include <bit>
#include <cstdint>

// The voices' small noise source: a float whose low 16 mantissa bits are the state. Each step
// multiplies the state by 91 (modulo 65536); each control tick adds 1.
namespace voice_noise
{
inline void setLowBits (float& word, std::uint32_t low) noexcept
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t> (word);
    word = std::bit_cast<float> ((bits & ~0xFFFFu) | (low & 0xFFFFu));
}

inline void advance (float& word) noexcept
{
    setLowBits (word, (std::bit_cast<std::uint32_t> (word) & 0xFFFFu) * 91u);
}

inline void tick (float& word) noexcept
{
    setLowBits (word, (std::bit_cast<std::uint32_t> (word) & 0xFFFFu) + 1u);
}
} // namespace voice_noise
