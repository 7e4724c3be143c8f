// The catalogue-wide tables filled on first use: many first users at once.
#include "catalogue/modules/ModuleHelpers.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace
{
TEST (OnePoleTables, FilledOnceWhileOtherThreadsReadThem)
{
    // Many first users at once: every one sees the complete tables.
    std::vector<std::thread> threads;
    std::vector<float> seen (8, 0.0f);
    std::latch start (8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back (
            [&seen, &start, i]
            {
                start.arrive_and_wait();
                LevelDetectorRecord record;
                initSharedCoefficientTables (&record);
                seen[static_cast<std::size_t> (i)] = onePoleTables().a[0] + record.envelope;
            });
    for (std::thread& t : threads)
        t.join();
    for (float v : seen)
        EXPECT_NEAR (v, 0.96f, 1.0e-5f);
}

} // namespace
