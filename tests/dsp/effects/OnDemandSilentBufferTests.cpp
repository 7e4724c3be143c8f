// A long delay line that takes memory only as far as its writer has gone: the system maps a page when it is
// first written, and clearing must not map the pages never written.

#include "dsp/effects/OnDemandSilentBuffer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace
{
// Four seconds of stereo at 48 kHz, as the NuDelay holds.
constexpr std::size_t lineSamples = 2 * 4 * 48000;
constexpr std::size_t oneSecond = 2 * 48000;

std::size_t pageBytes()
{
    return static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
}

// The pages of the buffer the system holds in memory now.
std::size_t residentPages (OnDemandSilentBuffer& buffer, std::size_t samples)
{
    const std::size_t bytes = samples * sizeof (float);
    std::vector<unsigned char> pages ((bytes + pageBytes() - 1) / pageBytes());
    if (mincore (buffer.data(), bytes, pages.data()) != 0)
        return pages.size() + 1; // cannot tell: fails every bound below
    std::size_t resident = 0;
    for (const unsigned char page : pages)
        resident += page & 1u;
    return resident;
}

std::size_t pagesFor (std::size_t samples)
{
    return (samples * sizeof (float) + pageBytes() - 1) / pageBytes();
}

TEST (OnDemandSilentBuffer, TakesMemoryAsFarAsWrittenAndClearingMapsNoMore)
{
    OnDemandSilentBuffer line;
    line.makeSilent (lineSamples);
    ASSERT_FALSE (line.empty());
    EXPECT_EQ (residentPages (line, lineSamples), 0u);

    float* samples = line.data();
    for (std::size_t i = 0; i < oneSecond; ++i)
        samples[i] = 0.25f;
    line.markWrittenBelow (oneSecond);
    EXPECT_LE (residentPages (line, lineSamples), pagesFor (oneSecond) + 1);

    line.clear();
    EXPECT_LE (residentPages (line, lineSamples), pagesFor (oneSecond) + 1);
    for (std::size_t i = 0; i < oneSecond; ++i)
        ASSERT_EQ (samples[i], 0.0f) << i;

    // The same size again clears in place; another size maps a new, silent buffer.
    samples[7] = 1.0f;
    line.makeSilent (lineSamples);
    EXPECT_EQ (line.data()[7], 0.0f);
    line.makeSilent (lineSamples / 2);
    EXPECT_EQ (residentPages (line, lineSamples / 2), 0u);
    line.makeSilent (0);
    EXPECT_TRUE (line.empty());
}

TEST (OnDemandSilentBuffer, AMarkPastTheEndCountsTheWholeBuffer)
{
    OnDemandSilentBuffer line;
    line.makeSilent (1000);
    line.markWrittenBelow (400);
    line.markWrittenBelow (200); // a writer that wrapped round reports less: the extent stays
    EXPECT_EQ (line.writtenSize(), 400u);
    line.markWrittenBelow (5000);
    EXPECT_EQ (line.writtenSize(), 1000u);
}
} // namespace
