/*
 * Checks calls that run after a delay and calls that are throttled, on a clock that the test moves
 * by hand in milliseconds. A delayed call lives as long as some handle to it is kept, and nothing
 * runs until the clock is advanced. The throttle runs its first call at once and holds back later
 * ones until the calls pause.
 */
#include "ui/widgets/touch/DelayedCall.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class DelayedCallTest : public ::testing::Test
{
protected:
    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
};
} // namespace

TEST_F (DelayedCallTest, RunsOnceAfterTheDelayWhileAHandleIsKept)
{
    int runs = 0;
    auto handle = callAfterDelay (0.25f, [&] { ++runs; });

    // One millisecond short of the 250, so the next step of 1 pins down the exact moment.
    timers.advance (249);
    EXPECT_EQ (runs, 0);
    EXPECT_TRUE (isDelayedCallPending (handle));

    timers.advance (1);
    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (isDelayedCallPending (handle));

    timers.advance (1000);
    EXPECT_EQ (runs, 1);
}

TEST_F (DelayedCallTest, DroppingTheLastHandleCancelsTheCall)
{
    int runs = 0;
    auto handle = callAfterDelay (0.1f, [&] { ++runs; });
    // Both handles share one pending call: dropping the first leaves it waiting, dropping the
    // second cancels it.
    auto copy = handle;
    handle.reset();
    timers.advance (50);
    copy.reset();
    timers.advance (500);
    EXPECT_EQ (runs, 0);
    EXPECT_FALSE (isDelayedCallPending (copy));
}

TEST_F (DelayedCallTest, AnEmptyCallbackFiresAsNothing)
{
    auto handle = callAfterDelay (0.01f, {});
    EXPECT_NO_THROW (timers.advance (20));
    EXPECT_FALSE (isDelayedCallPending (handle));

    ThrottledCall throttle;
    EXPECT_NO_THROW (throttle.call (0.1f, {}));
    // This second call falls within the quiet period, so an empty callback is also stored and
    // fired later by the timer.
    EXPECT_NO_THROW (throttle.call (0.1f, {}));
    EXPECT_NO_THROW (timers.advance (200));
}

TEST_F (DelayedCallTest, UnusableDelaysRunAtTheNextTick)
{
    // A negative, undefined or endless delay must neither block the call for good nor run it
    // early.
    for (float seconds : { -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        int runs = 0;
        auto handle = callAfterDelay (seconds, [&] { ++runs; });
        timers.advance (1);
        EXPECT_EQ (runs, 1) << seconds;
    }
}

TEST_F (DelayedCallTest, ThrottledCallsRunTheFirstAtOnceAndTheLastAfterTheQuietPeriod)
{
    ThrottledCall throttle;
    std::vector<std::pair<int, std::uint32_t>> runs;
    // The number is captured by value because the closure may run long after record() has
    // returned.
    auto record = [&] (int which) { return [&runs, which, this] { runs.emplace_back (which, timers.now()); }; };

    throttle.call (0.1f, record (1));
    timers.advance (10);
    throttle.call (0.1f, record (2));
    timers.advance (10);
    throttle.call (0.1f, record (3));

    ASSERT_EQ (runs.size(), 1u);
    EXPECT_EQ (runs[0].first, 1);
    EXPECT_EQ (runs[0].second, 0u);

    // Each call restarts the quiet period. The last came at 20 ms, so the trailing run is due at
    // 120; call 2 was replaced by call 3 and never runs.
    timers.advance (99);
    EXPECT_EQ (runs.size(), 1u);
    timers.advance (1);
    ASSERT_EQ (runs.size(), 2u);
    EXPECT_EQ (runs[1].first, 3);
    EXPECT_EQ (runs[1].second, 120u);

    // The trailing call has run: the next one acts at once again.
    throttle.call (0.1f, record (4));
    ASSERT_EQ (runs.size(), 3u);
    EXPECT_EQ (runs[2].first, 4);
}
