#include "runtime/NonLockingQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr std::uint64_t tagA = 0x1000;
constexpr std::uint64_t tagB = 0x2000;

TEST (QueuedCallTest, EmptyCallRaisesBadFunctionCall)
{
    QueuedCall call;
    EXPECT_FALSE (call);
    EXPECT_THROW (call(), std::bad_function_call);
}

TEST (QueuedCallTest, MoveLeavesTheSourceEmptyAndDestructionReleasesCapturedValues)
{
    auto token = std::make_shared<int> (7);
    int seen = 0;
    {
        QueuedCall source ([token, &seen] { seen = *token; });
        EXPECT_EQ (token.use_count(), 2);

        QueuedCall target;
        target = std::move (source);
        EXPECT_FALSE (source);
        EXPECT_TRUE (target);
        EXPECT_EQ (token.use_count(), 2);

        target();
        EXPECT_EQ (seen, 7);
    }
    EXPECT_EQ (token.use_count(), 1);
}

TEST (QueuedCallTest, StorageHoldsACallableOfTheFullSize)
{
    struct Payload
    {
        unsigned char bytes[QueuedCall::storageSize - sizeof (int*)]; // plus the captured reference
    } payload {};
    payload.bytes[sizeof (payload.bytes) - 1] = 42;

    int last = 0;
    QueuedCall call ([payload, &last] { last = payload.bytes[sizeof (payload.bytes) - 1]; });
    call();
    EXPECT_EQ (last, 42);
}

struct QueueFixture : ::testing::Test
{
    ~QueueFixture() override { queue.stop(); }
    NonLockingQueue queue { 8, "test" };
    std::vector<int> ran;
};

TEST_F (QueueFixture, RunsCallsInOrderOnTheConsumer)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (queue.push ([this, i] { ran.push_back (i); }, tagA));
    EXPECT_EQ (queue.numWaiting(), 5u);
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_TRUE (queue.hasRun());
}

// The consumer's usual run finds nothing queued: it runs nothing, still counts as a run, and a later call
// runs once, at the next run only.
TEST_F (QueueFixture, ARunWithNothingQueuedRunsNothingAndTheNextCallRunsOnce)
{
    queue.run();
    EXPECT_TRUE (queue.hasRun());
    EXPECT_TRUE (ran.empty());

    ASSERT_TRUE (queue.push ([this] { ran.push_back (1); }, tagA));
    queue.run();
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 1 }));
    EXPECT_EQ (queue.numWaiting(), 0u);
}

TEST_F (QueueFixture, CapacityNHoldsNMinusOneCallsThenTheProducerWaitsForTheConsumer)
{
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_FALSE (queue.isFull());
        ASSERT_TRUE (queue.push ([this, i] { ran.push_back (i); }, tagA));
    }
    EXPECT_TRUE (queue.isFull());

    std::atomic<bool> pushed { false };
    std::thread producer ([&] { pushed = queue.push ([this] { ran.push_back (7); }, tagA); });
    queue.run(); // frees the ring; the waiting producer retires and pushes
    producer.join();
    EXPECT_TRUE (pushed);
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
}

TEST_F (QueueFixture, CancelledCallNeverRunsAndItsStorageGoesAtTheNextPush)
{
    auto token = std::make_shared<int> (0);
    queue.push ([this, token] { ran.push_back (1); }, tagA);
    queue.push ([this] { ran.push_back (2); }, tagB);

    EXPECT_EQ (queue.cancelCallsFor (tagA), 1);
    EXPECT_EQ (queue.cancelCallsFor (tagA), 0);
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 2 }));

    EXPECT_EQ (token.use_count(), 2); // a finished slot keeps its callable until retired
    queue.push ([] {}, tagB);
    EXPECT_EQ (token.use_count(), 1);
}

TEST_F (QueueFixture, CancellingARunningCallWaitsUntilItEnds)
{
    std::latch entered (1), release (1);
    std::atomic<bool> finished { false };
    queue.push (
        [&]
        {
            entered.count_down();
            release.wait();
            finished = true;
        },
        tagA);

    std::thread consumer ([&] { queue.run(); });
    entered.wait();
    // The call may end only once the canceller waits for it (or has wrongly returned).
    std::atomic<bool> cancelReturned { false };
    std::thread releaser (
        [&]
        {
            while (! queue.hasWaitingCanceller() && ! cancelReturned.load())
                std::this_thread::yield();
            release.count_down();
        });

    EXPECT_EQ (queue.cancelCallsFor (tagA), 0); // running calls are waited for, not counted
    cancelReturned = true;
    EXPECT_TRUE (finished);
    releaser.join();
    consumer.join();
}

TEST_F (QueueFixture, ACallCancellingItsOwnTagDoesNotWaitForItself)
{
    int cancelled = -1;
    queue.push ([&] { cancelled = queue.cancelCallsFor (tagA); }, tagA);
    queue.push ([this] { ran.push_back (1); }, tagA);
    queue.run();
    EXPECT_EQ (cancelled, 1);
    EXPECT_TRUE (ran.empty());
}

// A call that runs its own queue (a locked flush on the message thread, a nested pass) is still running
// when the producer comes round to its slot again: the slot is skipped, and nothing is lost or reordered.
TEST (NonLockingQueueTest, CallRunningItsOwnQueueKeepsItsSlotWhileTheRingWraps)
{
    NonLockingQueue queue (4, "re-entrant");
    std::vector<int> ran;
    queue.push (
        [&]
        {
            ran.push_back (0);
            queue.push ([&] { ran.push_back (1); }, tagA);
            queue.push ([&] { ran.push_back (2); }, tagA);
            queue.run();
            queue.push ([&] { ran.push_back (3); }, tagA);
            queue.push ([&] { ran.push_back (4); }, tagA); // wraps round to the running call's slot
            ran.push_back (100);
        },
        tagA);
    queue.run();

    queue.push ([&] { ran.push_back (5); }, tagB);
    queue.push ([&] { ran.push_back (6); }, tagB);
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 0, 1, 2, 100, 3, 4, 5, 6 }));
    queue.stop();
}

// Slots take memory once used: ordinary traffic must keep to the first slots instead of walking the ring.
TEST (NonLockingQueueTest, OrdinaryTrafficKeepsToTheFirstSlotsOfALargeRing)
{
    NonLockingQueue queue (10240, "large");
    int expected = 0;
    bool inOrder = true;
    for (int batch = 0; batch < 3000; ++batch)
    {
        for (int i = 0; i < 10; ++i)
        {
            const int number = batch * 10 + i;
            ASSERT_TRUE (queue.push ([&, number] { inOrder = inOrder && number == expected++; }, tagA));
        }
        queue.run();
    }
    EXPECT_TRUE (inOrder);
    EXPECT_EQ (expected, 30000);
    EXPECT_EQ (queue.numSlotsInUse(), NonLockingQueue::preparedSlots);
    queue.stop();
}

// A producer that started again at slot 0 still has the whole ring before its consumer follows, and the
// calls run in the order they were pushed.
TEST (NonLockingQueueTest, ARewoundRingHoldsNMinusOneCallsBeforeItsConsumerFollows)
{
    constexpr std::size_t capacity = NonLockingQueue::preparedSlots + 44;
    NonLockingQueue queue (capacity, "rewound");
    std::vector<int> ran;
    const auto pushNumbered = [&] (int number) { return queue.push ([&ran, number] { ran.push_back (number); }, tagA); };

    for (int i = 0; i < (int) NonLockingQueue::rewindAfter + 6; ++i)
        ASSERT_TRUE (pushNumbered (i));
    queue.run();
    ran.clear();

    for (int i = 0; i < (int) capacity - 1; ++i)
    {
        ASSERT_FALSE (queue.isFull()) << i;
        ASSERT_TRUE (pushNumbered (i));
    }
    EXPECT_TRUE (queue.isFull());
    EXPECT_EQ (queue.numWaiting(), capacity - 1);
    EXPECT_EQ (queue.numSlotsInUse(), capacity - 1); // the slot before the retire index is never filled

    queue.run();
    ASSERT_EQ (ran.size(), capacity - 1);
    for (int i = 0; i < (int) capacity - 1; ++i)
        EXPECT_EQ (ran[(std::size_t) i], i);
    EXPECT_EQ (queue.numWaiting(), 0u);
    queue.stop();
}

// A drained ring far enough along starts again at slot 0 with the next push. The consumer, whose runs in
// between found nothing queued, follows it: that call runs once, and so does the one after it.
TEST (NonLockingQueueTest, ADrainedConsumerFollowsTheRewindOfTheNextPush)
{
    NonLockingQueue queue (1024, "drained rewind");
    std::vector<int> ran;
    for (int i = 0; i < (int) NonLockingQueue::rewindAfter + 3; ++i)
        ASSERT_TRUE (queue.push ([&ran, i] { ran.push_back (i); }, tagA));
    queue.run();
    queue.run();
    ASSERT_EQ (ran.size(), NonLockingQueue::rewindAfter + 3);
    ran.clear();

    ASSERT_TRUE (queue.push ([&ran] { ran.push_back (100); }, tagB));
    queue.run();
    queue.run();
    ASSERT_TRUE (queue.push ([&ran] { ran.push_back (101); }, tagB));
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 100, 101 }));
    EXPECT_EQ (queue.numWaiting(), 0u);
    queue.stop();
}

TEST (NonLockingQueueTest, ACallRunningItsOwnQueueFollowsARewindMadeWhileItRuns)
{
    NonLockingQueue queue (1024, "re-entrant rewind");
    std::vector<int> ran;
    for (int i = 0; i < (int) NonLockingQueue::rewindAfter + 5; ++i)
        queue.push ([] {}, tagA);
    queue.push (
        [&]
        {
            ran.push_back (0);
            queue.push ([&] { ran.push_back (1); }, tagA);
            queue.run();
            queue.push ([&] { ran.push_back (2); }, tagA); // everything else has run: back to slot 0
            queue.run();
            ran.push_back (100);
        },
        tagA);
    queue.run();

    queue.push ([&] { ran.push_back (3); }, tagB);
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 0, 1, 2, 100, 3 }));
    EXPECT_EQ (queue.numWaiting(), 0u);
    queue.stop();
}

// Producer, consumer and a canceller on three threads, in bursts that drain the ring and rewind it again
// and again: every call runs once, in order, unless cancelled.
TEST (NonLockingQueueTest, ThreeThreadsKeepOrderAndCountAcrossRewinds)
{
    constexpr int total = 60000;
    NonLockingQueue queue (512, "rewinding");
    std::atomic<int> ran { 0 }, cancelled { 0 }, lastRun { -1 };
    std::atomic<bool> outOfOrder { false }, producing { true };
    std::latch started (3);

    std::thread consumer (
        [&]
        {
            started.arrive_and_wait();
            while (ran.load() + cancelled.load() < total)
                queue.run();
        });
    std::thread canceller (
        [&]
        {
            started.arrive_and_wait();
            while (producing.load())
                cancelled += queue.cancelCallsFor (tagB);
        });

    started.arrive_and_wait();
    for (int number = 0; number < total;)
    {
        const int burst = 1 + (number * 7919) % 300;
        for (int i = 0; i < burst && number < total; ++i, ++number)
            ASSERT_TRUE (queue.push (
                [&, number]
                {
                    if (lastRun.exchange (number) >= number)
                        outOfOrder = true;
                    ++ran;
                },
                number % 5 == 0 ? tagB : tagA));
        while (queue.numWaiting() > 0 && ran.load() + cancelled.load() < number)
            std::this_thread::yield();
    }
    producing = false;
    canceller.join();
    consumer.join();

    EXPECT_FALSE (outOfOrder.load());
    EXPECT_EQ (ran.load() + cancelled.load(), total);
    EXPECT_GT (ran.load(), total * 4 / 5 - 1);
    queue.stop();
}

TEST_F (QueueFixture, StopRefusesCallsAndTheFinalCallEndsTheQueue)
{
    queue.push ([this] { ran.push_back (1); }, tagA);
    auto alive = queue.stop();
    EXPECT_FALSE (queue.push ([this] { ran.push_back (2); }, tagA));
    EXPECT_TRUE (*alive);

    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 1 }));
    EXPECT_FALSE (*alive);
    EXPECT_FALSE (queue.isAlive());
}

// Runs `work` on a thread of its own; true when it ends without anyone else acting. Otherwise `unblock`
// plays the missing party until it ends, so that a failing case still finishes.
template <typename Work, typename Unblock>
bool endsOnItsOwn (Work&& work, Unblock&& unblock)
{
    std::promise<void> done;
    auto finished = done.get_future();
    std::thread worker (
        [&]
        {
            work();
            done.set_value();
        });
    const bool onItsOwn = finished.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    while (finished.wait_for (std::chrono::milliseconds (1)) != std::future_status::ready)
        unblock();
    worker.join();
    return onItsOwn;
}

TEST (NonLockingQueueTest, StoppingAFullQueueWhoseConsumerIsGoneEndsItAndDropsTheCalls)
{
    for (const std::size_t capacity : { std::size_t { 8 }, std::size_t { 4096 } })
    {
        auto token = std::make_shared<int> (0);
        int runs = 0;
        {
            NonLockingQueue queue (capacity, "full at stop");
            for (std::size_t i = 0; i + 1 < capacity; ++i)
                ASSERT_TRUE (queue.push ([token, &runs] { ++runs; }, tagA));
            ASSERT_TRUE (queue.isFull());

            std::shared_ptr<const std::atomic<bool>> alive;
            EXPECT_TRUE (endsOnItsOwn ([&] { alive = queue.stop(); }, [&] { queue.run(); })) << capacity;
            ASSERT_NE (alive, nullptr);
            EXPECT_FALSE (*alive);
            EXPECT_TRUE (queue.isStopped());
            EXPECT_FALSE (queue.push ([&runs] { ++runs; }, tagA));

            queue.run(); // a consumer that comes back finds nothing to run
            EXPECT_EQ (runs, 0) << capacity;
        }
        EXPECT_EQ (token.use_count(), 1) << capacity; // the dropped calls went with the queue
    }
}

TEST_F (QueueFixture, StopAndRunRunsEveryQueuedCallOnce)
{
    queue.push ([this] { ran.push_back (1); }, tagA);
    queue.push ([this] { ran.push_back (2); }, tagB);
    queue.stopAndRun();
    queue.stopAndRun();
    queue.run();
    EXPECT_EQ (ran, (std::vector<int> { 1, 2 }));
    EXPECT_FALSE (queue.isAlive());
    EXPECT_FALSE (queue.push ([] {}, tagA));
}

TEST_F (QueueFixture, FlushWaitsForTheConsumer)
{
    std::atomic<int> value { 0 };
    queue.push ([&] { value = 1; }, tagA);
    queue.run(); // the consumer has run once, so the flush below waits without limit
    queue.push ([&] { value = 2; }, tagA);

    std::atomic<bool> flushed { false };
    std::thread flusher (
        [&]
        {
            queue.flush (true);
            EXPECT_EQ (value.load(), 2);
            flushed = true;
        });
    while (! flushed.load())
    {
        queue.run();
        std::this_thread::yield();
    }
    flusher.join();
}

TEST (NonLockingQueueTest, FlushOnANeverRunQueueGivesUpWithATimeOut)
{
    NonLockingQueue queue (4, "never run");
    queue.flush (true); // returns after 500 ms
    EXPECT_EQ (queue.numWaiting(), 1u);
    queue.stop();
}

TEST (NonLockingQueueTest, DestroyingAnUnstoppedQueueReportsOnceAndRunsNothing)
{
    int runs = 0;
    ::testing::internal::CaptureStderr();
    {
        NonLockingQueue queue (4, "unstopped");
        queue.push ([&] { ++runs; }, tagA);
    }
    const auto output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ (output, "*** Queue destroyed without being stopped ***\n");
    EXPECT_EQ (runs, 0);

    ::testing::internal::CaptureStderr();
    {
        NonLockingQueue queue (4, "stopped");
        queue.stop();
    }
    EXPECT_EQ (::testing::internal::GetCapturedStderr(), "");
}
} // namespace
