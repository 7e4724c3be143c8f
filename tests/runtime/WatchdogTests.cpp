/*
 * Checks how a watchdog's state follows from the time since its last stamp, or since arming when
 * there was none, on a clock moved by hand. Arming lists the watchdog with the runner, whose
 * evaluations set the state. The limit is 1000 ms after a stamp and 5000 ms after arming alone,
 * and reaching it exactly already means stalled. Clock, runner and watchdog are built in that
 * order, so that each outlives its user.
 */
#include "tests/runtime/ManualClock.h"

#include "runtime/AudioThreadWatchdog.h"

#include <gtest/gtest.h>

namespace
{
using vantor::test::ManualClock;
using State = AudioThreadWatchdog::State;

// The runner's thread also evaluates once a second; with a clock that only the test moves, its
// evaluations agree with the ones made here.
TEST (AudioThreadWatchdogTest, StateFollowsTheTimeSinceTheLastStampOrArming)
{
    struct Case
    {
        const char* name;
        std::uint32_t start;
        bool stamped; // stamped at the start, else only armed there
        std::uint32_t evaluatedAfter;
        State expected;
    };
    // The last four cases cross the end of the 32-bit counter. From 0xFFFFFF00 it wraps after 256
    // ms, so 999 ms later it reads 743; unsigned subtraction still gives 743 - 0xFFFFFF00 = 999.
    const Case cases[] = {
        { "stamped 999 ms ago", 10000, true, 999, AudioThreadWatchdog::alive },
        { "stamped 1000 ms ago", 10000, true, 1000, AudioThreadWatchdog::stalled },
        { "armed, first evaluation", 10000, false, 0, AudioThreadWatchdog::alive },
        { "armed 4000 ms ago", 10000, false, 4000, AudioThreadWatchdog::alive },
        { "armed 4999 ms ago", 10000, false, 4999, AudioThreadWatchdog::alive },
        { "armed 5000 ms ago", 10000, false, 5000, AudioThreadWatchdog::stalled },
        { "stamp before the counter wraps, 999 ms", 0xFFFFFF00u, true, 999, AudioThreadWatchdog::alive },
        { "stamp before the counter wraps, 1000 ms", 0xFFFFFF00u, true, 1000, AudioThreadWatchdog::stalled },
        { "armed across the wrap, 4999 ms", 0xFFFFF000u, false, 4999, AudioThreadWatchdog::alive },
        { "armed across the wrap, 5000 ms", 0xFFFFF000u, false, 5000, AudioThreadWatchdog::stalled },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ManualClock clock (c.start);
        AudioThreadWatchdogRunner runner (clock);
        AudioThreadWatchdog watchdog (runner, "Process");
        EXPECT_EQ (watchdog.state.get(), AudioThreadWatchdog::notChecked);

        watchdog.arm();
        if (c.stamped)
            watchdog.stamp();
        clock.advance (c.evaluatedAfter);
        runner.evaluateNow();
        EXPECT_EQ (watchdog.state.get(), c.expected);
    }
}

TEST (AudioThreadWatchdogTest, ListenersHearOnlyChangesOnTheRunner)
{
    ManualClock clock (100);
    AudioThreadWatchdogRunner runner (clock);
    AudioThreadWatchdog watchdog (runner, "Queues");
    std::vector<State> heard;
    watchdog.state.connect ([&] (State s) { heard.push_back (s); });

    watchdog.arm();
    runner.evaluateNow();
    runner.evaluateNow();
    clock.advance (5000);
    runner.evaluateNow();
    watchdog.stamp();
    runner.evaluateNow();
    watchdog.disarm(); // the runner thread must not add to `heard` after this
    // Four evaluations are made here but three are heard: notChecked to alive, alive to stalled at
    // 5000 ms, and back to alive after the stamp. The second finds alive again and stays silent.
    EXPECT_EQ (heard, (std::vector<State> { AudioThreadWatchdog::alive, AudioThreadWatchdog::stalled,
                                            AudioThreadWatchdog::alive }));
}

TEST (AudioThreadWatchdogTest, ArmedTwiceIsListedOnceAndLeavesTheListWhenDestroyed)
{
    ManualClock clock;
    AudioThreadWatchdogRunner runner (clock);
    {
        AudioThreadWatchdog watchdog (runner, "Process");
        watchdog.arm();
        watchdog.arm();
        EXPECT_EQ (runner.numWatchdogs(), 1u);
    }
    EXPECT_EQ (runner.numWatchdogs(), 0u);
    // Runs on an empty list; a watchdog still listed after its destruction would be visited here.
    runner.evaluateNow();
}
} // namespace
