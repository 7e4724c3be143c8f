#pragma once

#include "dsp/common/CacheLineHint.h"
#include "dsp/common/RarePath.h"

#include <cstddef>
#include <cstdint>

// Requests for the cache lines a block is about to read or write in a delay line. At a host's real-time pace
// the caches have gone cold between two blocks: a loop that walks several places of a long line would wait for
// each new line in turn, once for every 16 values at every place. Asked for at the start of the block, all of
// them are on their way together. A request changes nothing the block computes (and never faults, even past
// the ends of the line).
namespace line_prefetch
{
constexpr std::uintptr_t cacheLine = 64;
// The most frames of a block worth asking for at its start: the lines of longer blocks would leave the first
// cache level again before the loop reaches them.
constexpr int aheadFrames = 256;

// The line that holds `values[offset]`. The request takes the address as an operand of the instruction (base,
// scaled index and displacement), one instruction where cache_line_hint::ask needs the address worked out in a
// register first; as a volatile statement the compiler keeps it, in a loop or not.
inline void askAt (const float* values, std::ptrdiff_t offset) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(values[offset]));
#else
    cache_line_hint::ask (values + offset);
#endif
}

// The values [first, first + count) of a plain array.
inline void stretch (const float* values, int first, int count) noexcept
{
    if (count <= 0)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t> (values + first) & ~(cacheLine - 1);
    const auto end = reinterpret_cast<std::uintptr_t> (values + first + count - 1);
    // Two lines a step, then the last one when their number is odd: half the loop's own instructions.
    std::uintptr_t at = begin;
    for (; at + cacheLine <= end; at += 2 * cacheLine)
    {
        cache_line_hint::ask (reinterpret_cast<const void*> (at));
        cache_line_hint::ask (reinterpret_cast<const void*> (at + cacheLine));
    }
    if (at <= end)
        cache_line_hint::ask (reinterpret_cast<const void*> (at));
}

// The `count` places of a circular line of `length` values that a position running downwards from `position`
// visits (position, position - 1, ..., wrapping from 0 to length - 1).
inline void downwards (const float* line, int position, int count, int length) noexcept
{
    if (length <= 0 || count <= 0)
        return;
    if (count > length)
        count = length;
    const int lowest = position - count + 1;
    if (lowest >= 0)
    {
        stretch (line, lowest, count);
        return;
    }
    // Over the line's start: once in a long while for a line longer than a few blocks.
    rare_path::taken();
    stretch (line, 0, position + 1);
    stretch (line, lowest + length, -lowest);
}

// The `count` places of a circular line of `length` values that a position running upwards from `position`
// visits (position, position + 1, ..., wrapping from length - 1 to 0).
inline void upwards (const float* line, int position, int count, int length) noexcept
{
    if (length <= 0 || count <= 0)
        return;
    if (count > length)
        count = length;
    const int beyond = position + count - length;
    if (beyond <= 0)
    {
        stretch (line, position, count);
        return;
    }
    // Over the line's end: once in a long while for a line longer than a few blocks.
    rare_path::taken();
    stretch (line, position, length - position);
    stretch (line, 0, beyond);
}
} // namespace line_prefetch
