// Sample lines on pages of their own: zeroed and resident as soon as they are made, so that the audio thread
// that writes them later takes no page fault, and zeroed again by clear.

#include "platform/ResidentZeroedPages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// How many of the pages under [start, start + bytes) the system has mapped.
std::size_t residentPages (const void* start, std::size_t bytes)
{
    const auto page = static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t> (start) / page * page;
    const auto count = (reinterpret_cast<std::uintptr_t> (start) + bytes - first + page - 1) / page;
    std::vector<unsigned char> flags (count);
    if (mincore (reinterpret_cast<void*> (first), count * page, flags.data()) != 0)
        return 0;
    return static_cast<std::size_t> (
        std::count_if (flags.begin(), flags.end(), [] (unsigned char f) { return (f & 1) != 0; }));
}

TEST (ResidentZeroedPages, EveryPageIsResidentAndZeroedFromTheStart)
{
    // Four seconds of stereo at 48 kHz, and a size that ends inside a page.
    for (const std::size_t count : { std::size_t { 384000 }, std::size_t { 1001 } })
    {
        ResidentZeroedPages<float> line (count);
        ASSERT_EQ (line.size(), count);
        const auto bytes = count * sizeof (float);
        const auto page = static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
        EXPECT_EQ (residentPages (line.data(), bytes), (bytes + page - 1) / page) << count;
        EXPECT_TRUE (std::all_of (line.data(), line.data() + count, [] (float v) { return v == 0.0f; })) << count;
    }
}

TEST (ResidentZeroedPages, ClearZeroesWhatWasWritten)
{
    ResidentZeroedPages<float> line (5000);
    std::fill (line.data(), line.data() + line.size(), 0.5f);
    line.data()[4999] = -1.0f;
    line.clear();
    EXPECT_TRUE (std::all_of (line.data(), line.data() + line.size(), [] (float v) { return v == 0.0f; }));
}
} // namespace
