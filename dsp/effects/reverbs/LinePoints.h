#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// Positions in a circular line that run down through it together, one place per frame, wrapping from 0 to the
// line's end: a write position and `n` others, kept as offsets from the write. An offset changes only when its
// position or the write wraps; until the first of them does, a step moves the write alone, and how many frames
// can run before that is one sum.
template <std::size_t n>
struct LinePoints
{
    int write = 0;
    std::array<int, n> offsets {};
    int lowest = 0; // the least offset, or 0

    // The positions at `write` and `positions` (each within the line).
    void place (int writeAt, const std::array<int, n>& positions) noexcept
    {
        write = writeAt;
        for (std::size_t i = 0; i < n; ++i)
            offsets[i] = positions[i] - writeAt;
        lowest = std::min (0, *std::min_element (offsets.begin(), offsets.end()));
    }

    int at (std::size_t i) const noexcept { return write + offsets[i]; }

    // Frames that can run before one of the positions would step below 0.
    int framesBeforeWrap() const noexcept { return 1 + write + lowest; }

    // A step of at most framesBeforeWrap() frames.
    void stepDown (int frames, int length) noexcept
    {
        write -= frames;
        if (write + lowest < 0) [[unlikely]]
            wrap (length);
    }

private:
    [[gnu::noinline]] void wrap (int length) noexcept
    {
        std::array<int, n> positions;
        for (std::size_t i = 0; i < n; ++i)
            positions[i] = at (i) < 0 ? at (i) + length : at (i);
        place (write < 0 ? write + length : write, positions);
    }
};
