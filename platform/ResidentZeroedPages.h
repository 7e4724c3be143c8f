#pragma once

#include "platform/ZeroedPages.h"

#include <algorithm>
#include <cstddef>

// An array of plain values on pages of its own, zeroed and resident from the start: writing it never takes
// a page fault, and freeing it hands its pages straight back to the system. For long sample lines that the
// audio thread writes. The same block from the heap would, once freed, raise the allocator's threshold for
// mapping blocks of their own, and with it how much freed memory the process keeps (glibc keeps up to twice
// the largest freed mapped block): every plug-in instance then held about a megabyte more.
template <typename T>
class ResidentZeroedPages
{
public:
    explicit ResidentZeroedPages (std::size_t count) : pages (count), count (count) { clear(); }

    std::size_t size() const noexcept { return count; }
    T* data() noexcept { return &pages[0]; }

    // Zeroes every value (and, the first time, maps every page).
    void clear() noexcept { std::fill (data(), data() + count, T {}); }

private:
    ZeroedPages<T> pages;
    const std::size_t count;
};
