// Message-thread timers run from one timer descriptor in the message thread's event loop: callbacks arrive
// through the ordinary message pump, timers of one interval share their wake-ups, stopping from any
// thread leaves no callback running, and a timer with nothing to do rests until another thread wakes it.
#include "runtime/JuceOutboundQueueRunner.h"
#include "runtime/MessageThreadTicks.h"
#include "runtime/WaitableTimer.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace
{
constexpr int intervalMs = 20;

TEST (MessageThreadTicks, TimersRunThroughTheMessagePump)
{
    std::atomic<int> first { 0 }, second { 0 };
    WaitableTimer a ([&] { ++first; });
    WaitableTimer b ([&] { ++second; });
    a.startMs (intervalMs);
    b.startHz (1000 / intervalMs);
    EXPECT_TRUE (a.isRunning());

    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return first >= 3 && second >= 3; }));
    a.stopAndWait();
    b.stopAndWait();
    EXPECT_FALSE (a.isRunning());

    const int stoppedAt = first.load() + second.load();
    vantor::test::pumpPendingMessages (3 * intervalMs);
    EXPECT_EQ (first.load() + second.load(), stoppedAt) << "a stopped timer ran";
}

TEST (MessageThreadTicks, TimersOfOneIntervalWakeTheThreadTogether)
{
    const auto ticks = MessageThreadTicks::shared();
    EXPECT_EQ (ticks->nextWakeUp(), MessageThreadTicks::Clock::time_point::max()) << "armed with no timer running";

    MessageThreadTicks::Tick a { [] {} }, b { [] {} };
    ticks->start (a, 50);
    const auto wakeUp = ticks->nextWakeUp();
    std::this_thread::yield();
    ticks->start (b, 50);
    // (Both starts fall within one 50 ms step unless the second crossed its end: then it is one step later.)
    const auto step = std::chrono::milliseconds (50);
    EXPECT_TRUE (ticks->nextWakeUp() == wakeUp || ticks->nextWakeUp() == wakeUp + step);
    EXPECT_EQ (wakeUp.time_since_epoch() % step, MessageThreadTicks::Clock::duration::zero());

    ticks->stop (a);
    ticks->stop (b);
    EXPECT_EQ (ticks->nextWakeUp(), MessageThreadTicks::Clock::time_point::max()) << "armed after every timer stopped";
}

TEST (MessageThreadTicks, AStopFromAnotherThreadWaitsForTheRunningCallback)
{
    std::latch entered (1), stopping (1);
    std::atomic<bool> callbackEnded { false }, endedBeforeStopReturned { false };
    std::atomic<int> calls { 0 };
    WaitableTimer timer (
        [&]
        {
            if (++calls > 1)
                return;
            entered.count_down();
            stopping.wait();
            for (int i = 0; i < 1000; ++i)
                std::this_thread::yield();
            callbackEnded = true;
        });

    std::thread stopper (
        [&]
        {
            entered.wait();
            stopping.count_down();
            timer.stopAndWait();
            endedBeforeStopReturned = callbackEnded.load();
        });

    timer.startMs (intervalMs);
    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return callbackEnded.load(); }));
    stopper.join();
    EXPECT_TRUE (endedBeforeStopReturned);

    vantor::test::pumpPendingMessages (3 * intervalMs);
    EXPECT_EQ (calls.load(), 1);
}

TEST (MessageThreadTicks, ACallbackStopsItsOwnTimerAndTheOthersOfItsRound)
{
    std::atomic<int> selfCalls { 0 }, otherCalls { 0 };
    std::unique_ptr<WaitableTimer> self, other;
    other = std::make_unique<WaitableTimer> ([&] { ++otherCalls; });
    self = std::make_unique<WaitableTimer> (
        [&]
        {
            ++selfCalls;
            self->stopAndWait();
            other->stopAndWait();
        });
    // Both due at the same grid point: whichever runs first, the other does not run after the stop.
    self->startMs (intervalMs);
    other->startMs (intervalMs);

    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return selfCalls.load() > 0; }));
    vantor::test::pumpPendingMessages (3 * intervalMs);
    EXPECT_EQ (selfCalls.load(), 1);
    EXPECT_LE (otherCalls.load(), 1);
    EXPECT_FALSE (self->isRunning());
    EXPECT_FALSE (other->isRunning());
}
// A timer whose work runs out rests: no wake-up at all (the descriptor is disarmed), however long the
// thread pumps. Work handed over by another thread brings it back within its interval, and it rests again
// once that work is done.
TEST (MessageThreadTicks, ATimerWithoutWorkRestsUntilAnotherThreadWakesIt)
{
    std::atomic<int> calls { 0 }, work { 2 };
    WaitableTimer timer (
        [&]
        {
            ++calls;
            if (work > 0)
                --work;
        },
        [&] { return work.load() > 0; });
    timer.startMs (intervalMs);

    ASSERT_TRUE (vantor::test::pumpMessagesUntil ([&] { return timer.isResting(); }));
    EXPECT_EQ (calls.load(), 2);
    EXPECT_TRUE (timer.isRunning()) << "a resting timer is still started";
    EXPECT_EQ (MessageThreadTicks::shared()->nextWakeUp(), MessageThreadTicks::Clock::time_point::max());
    vantor::test::pumpPendingMessages (5 * intervalMs);
    EXPECT_EQ (calls.load(), 2) << "a resting timer ran";

    std::thread producer (
        [&]
        {
            work = 1;
            timer.wake();
        });
    producer.join();
    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return calls.load() == 3; }));
    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return timer.isResting(); }));
    vantor::test::pumpPendingMessages (3 * intervalMs);
    EXPECT_EQ (calls.load(), 3);
    timer.stopAndWait();
    EXPECT_FALSE (timer.isResting());
}

// Work that arrives while the callback runs (after it looked for work) must not be left waiting: the timer
// that would rest runs once more.
TEST (MessageThreadTicks, AWakeDuringTheCallbackIsKept)
{
    std::atomic<int> calls { 0 };
    std::latch inside (1), woken (1);
    WaitableTimer timer (
        [&]
        {
            if (++calls > 1)
                return;
            inside.count_down();
            woken.wait();
        },
        [] { return false; });
    std::thread producer (
        [&]
        {
            inside.wait();
            timer.wake();
            woken.count_down();
        });

    timer.startMs (intervalMs);
    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return calls.load() >= 2 && timer.isResting(); }));
    producer.join();
    vantor::test::pumpPendingMessages (3 * intervalMs);
    EXPECT_EQ (calls.load(), 2);
}

struct RunnerPoster : LifetimeAwareUIThreadEnqueuer<ThreadEnqueuer>
{
    using LifetimeAwareUIThreadEnqueuer::LifetimeAwareUIThreadEnqueuer;
    ~RunnerPoster() override { cancelPendingCalls(); }
};

// The queue runner rests while every queue is empty; a call posted from another thread, through the default
// queue (an unregistered thread) or through the thread's own queue (a registered one), wakes it and runs.
class QueueRunnerRest : public ::testing::TestWithParam<bool>
{
};

TEST_P (QueueRunnerRest, ACallPostedFromAnotherThreadWakesTheRestingRunner)
{
    const bool registered = GetParam();
    PerThreadQueues queues (64);
    UIThreadQueuesRunner runner (queues);
    RunnerPoster poster (queues);
    runner.startTimer (intervalMs);
    ASSERT_TRUE (vantor::test::pumpMessagesUntil ([&] { return runner.isTimerResting(); }));

    ThreadRegistration registration (queues, "poster");
    std::atomic<bool> ran { false };
    std::thread producer (
        [&]
        {
            if (registered)
                queues.registerCurrentThread (registration);
            poster.postToUIThread ([&] { ran = true; });
            if (registered)
                queues.unregisterCurrentThread (registration);
        });
    producer.join();

    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return ran.load(); }));
    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return runner.isTimerResting(); }));
    runner.stopTimer();
}

INSTANTIATE_TEST_SUITE_P (Posters, QueueRunnerRest, ::testing::Bool(),
                          [] (const auto& testCase)
                          { return std::string (testCase.param ? "RegisteredThread" : "OtherThread"); });
} // namespace
