#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// The sample item formats a voice plays: 16-bit integers, 32-bit floats, and a byte-per-step compressed
// format with an adaptive step size (one byte per channel per frame; a decoder shift per channel).
namespace sample_format
{
constexpr int headerSize = 16;
constexpr int int16Code = 2;
constexpr int floatCode = 4;
constexpr int startPoints = 64; // decoder states per channel in a compressed item
constexpr int maximumShift = 31;

// 2^(h - 21) for a decoder shift h.
inline float stepScale (int h) noexcept
{
    static constexpr auto table = []
    {
        struct Table
        {
            float v[maximumShift + 1];
        } t {};
        for (int shift = 0; shift <= maximumShift; ++shift)
        {
            double x = 1.0;
            for (int i = 0; i < 21; ++i)
                x *= 0.5;
            for (int i = 0; i < shift; ++i)
                x *= 2.0;
            t.v[shift] = static_cast<float> (x);
        }
        return t;
    }();
    return table.v[std::clamp (h, 0, maximumShift)];
}

// Decodes one step byte at shift h (which it updates): bytes from 128 up raise the shift first and
// carry b - 192; bytes below 128 carry b - 64 and lower the shift when they are small (32..95).
inline float decodeStep (std::uint8_t b, int& h) noexcept
{
    if (b >= 128)
    {
        h = std::min (h + 1, maximumShift);
        return static_cast<float> (static_cast<int> (b) - 192) * stepScale (h);
    }
    const float step = static_cast<float> (static_cast<int> (b) - 64) * stepScale (h);
    if (b >= 32 && b < 96 && h > 0)
        --h;
    return step;
}

// A decoder state word: the shift in its top 8 bits (signed), the value in its low 24 bits.
inline int stateShift (std::int32_t word) noexcept
{
    return std::clamp (static_cast<int> (static_cast<std::int8_t> (static_cast<std::uint32_t> (word) >> 24)), 0,
                       maximumShift);
}

inline float stateValue (std::int32_t word) noexcept
{
    return static_cast<float> (static_cast<std::int32_t> (static_cast<std::uint32_t> (word) & 0xFFFFFFu) - 0x200000)
           * (1.0f / 2097152.0f);
}

inline std::int32_t readWord (const std::uint8_t* at) noexcept
{
    std::int32_t w = 0;
    std::memcpy (&w, at, sizeof (w));
    return w;
}

inline float int16Sample (const void* data, int position) noexcept
{
    std::int16_t w = 0;
    std::memcpy (&w, static_cast<const std::uint8_t*> (data) + 2 * static_cast<std::ptrdiff_t> (position), sizeof (w));
    return static_cast<float> (w) * (1.0f / 32768.0f);
}

inline float floatSample (const void* data, int position) noexcept
{
    float w = 0.0f;
    std::memcpy (&w, static_cast<const std::uint8_t*> (data) + 4 * static_cast<std::ptrdiff_t> (position), sizeof (w));
    return w;
}
} // namespace sample_format
