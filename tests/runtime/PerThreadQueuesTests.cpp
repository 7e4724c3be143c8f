/*
 * Checks how calls posted from several threads reach the message thread or the audio queue, and
 * what happens when posters, threads or whole instances go away first. A thread posts through the
 * enqueuer that registerCurrentThread() bound to it, or through the default queue if it has none;
 * runPass() on the message thread then takes in registrations and runs the waiting calls. The
 * audio queue is run by hand, on whichever thread a test picks for it. The later tests look at
 * teardown and at the bindings a thread keeps for instances that may die before it.
 */
#include "runtime/ThreadEnqueuer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Posts to both sides and cancels its calls first thing when it dies.
struct Poster : LifetimeAwareAudioThreadEnqueuer<LifetimeAwareUIThreadEnqueuer<ThreadEnqueuer>>
{
    using LifetimeAwareAudioThreadEnqueuer::LifetimeAwareAudioThreadEnqueuer;
    // Cancelling here rather than in a base destructor means that a call still running elsewhere
    // ends while the members of Poster exist.
    ~Poster() override { cancelPendingCalls(); }
    int touched = 0;
};

// The test's main thread is the message thread; the first pass binds it.
struct QueuesFixture : ::testing::Test
{
    QueuesFixture() { queues.handleUpdateNowIfNeeded(); }

    void runAudioQueue() { queues.getAudioQueue().run(); }

    PerThreadQueues queues { 4096 };
};

TEST_F (QueuesFixture, MessageThreadRunsAtOnceAndAnUnregisteredThreadGoesToTheDefaultQueue)
{
    Poster poster (queues);
    EXPECT_EQ (queues.getCurrentThreadEnqueuer(), &queues.getMainEnqueuer());

    bool ranAtOnce = false;
    // On the message thread the call runs before the post returns, so nothing is left pending.
    EXPECT_TRUE (poster.postToUIThread ([&] { ranAtOnce = true; }));
    EXPECT_TRUE (ranAtOnce);
    EXPECT_EQ (poster.getPendingCalls(), 0);

    std::thread::id ranOn;
    // This thread never registers, so its call waits in the default queue. ranOn is written only
    // when the pass below runs the call, which proves on which thread that happens.
    std::thread worker ([&] { poster.postToUIThread ([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    EXPECT_EQ (poster.getPendingCalls(), 1);
    EXPECT_EQ (queues.getDefaultQueue().numWaiting(), 1u);

    queues.runPass();
    EXPECT_EQ (ranOn, std::this_thread::get_id());
    EXPECT_EQ (poster.getPendingCalls(), 0);
}

TEST_F (QueuesFixture, AThreadRegisteringOnEveryBlockPostsItsRegistrationOnce)
{
    Poster poster (queues);
    ThreadRegistration registration (queues, "Worker");
    bool ran = false;

    std::thread worker (
        [&]
        {
            for (int block = 0; block < 3; ++block)
            {
                queues.registerCurrentThread (registration);
                registration.setRegistered (true);
            }
            // Three blocks must leave one waiting registration, not three; otherwise the queue
            // would grow with every block until the next pass.
            EXPECT_EQ (queues.getRegistrationQueue().numWaiting(), 1u);
            EXPECT_EQ (queues.getCurrentThreadEnqueuer(), registration.getEnqueuer().get());
            poster.postToUIThread ([&] { ran = true; }); // through its own queue, not the default one
            queues.unregisterCurrentThread (registration);
            EXPECT_EQ (queues.getCurrentThreadEnqueuer(), nullptr);
        });
    worker.join();

    EXPECT_EQ (queues.getDefaultQueue().numWaiting(), 0u);
    // Binding the thread takes effect at once for posting, but the list of registered threads
    // changes only in a pass.
    EXPECT_FALSE (queues.isRegistered (*registration.getEnqueuer()));
    // This one pass has to take in the registration and also run the call in the newly known
    // queue, although the thread that posted it has already ended.
    queues.runPass();
    EXPECT_TRUE (queues.isRegistered (*registration.getEnqueuer()));
    EXPECT_TRUE (ran);
}

TEST_F (QueuesFixture, SuccessiveThreadsEachRegisterIntoTheSameInstance)
{
    Poster poster (queues);
    ThreadRegistration registration (queues, "Audio Processing");
    std::atomic<int> ran { 0 };

    for (int thread = 0; thread < 2; ++thread)
    {
        std::thread host (
            [&]
            {
                // The first thread ends without unregistering, and the second binds the same
                // registration. The join in each turn keeps the two from posting into its queue at
                // the same time.
                queues.registerCurrentThread (registration);
                poster.postToUIThread ([&] { ++ran; });
            });
        host.join();
    }
    queues.runPass();
    EXPECT_EQ (ran.load(), 2);
    EXPECT_EQ (queues.getDefaultQueue().numWaiting(), 0u);
}

TEST_F (QueuesFixture, DeregisteredThreadLeavesTheListAfterItsQueueRanOnceMore)
{
    Poster poster (queues);
    auto registration = std::make_unique<ThreadRegistration> (queues, "Worker");
    // Registered from the message thread and taken in by a pass, so that the worker below only has
    // to bind itself.
    queues.registerThread (*registration);
    queues.runPass();
    ASSERT_TRUE (queues.isRegistered (*registration->getEnqueuer()));
    const Enqueuer* enqueuer = registration->getEnqueuer().get();

    bool ran = false;
    std::thread worker (
        [&]
        {
            queues.registerCurrentThread (*registration);
            poster.postToUIThread ([&] { ran = true; });
            queues.unregisterCurrentThread (*registration);
        });
    worker.join();

    // The worker's call is still queued at this point. The next pass must run it before it lets go
    // of the queue, or the call would be lost.
    registration.reset();
    queues.runPass();
    EXPECT_TRUE (ran);
    EXPECT_FALSE (queues.isRegistered (*enqueuer));
}

TEST_F (QueuesFixture, NestedPassSkipsTheDeregistrationQueue)
{
    ThreadRegistration registration (queues, "Worker");
    queues.registerThread (registration);
    queues.runPass();

    bool registeredInNestedPass = false;
    // Enqueued directly because posting from the message thread would run the call at once, and it
    // has to run from inside a pass for the runPass() in it to be nested.
    queues.getDefaultQueue().enqueue (
        [&]
        {
            queues.deregisterThread (registration.getEnqueuer());
            queues.runPass();
            registeredInNestedPass = queues.isRegistered (*registration.getEnqueuer());
        },
        0);

    queues.runPass();
    EXPECT_TRUE (registeredInNestedPass);
    // The outer pass does not take the thread off the list either; the deregistration made during
    // it is carried out by the next pass.
    EXPECT_TRUE (queues.isRegistered (*registration.getEnqueuer()));
    queues.runPass();
    EXPECT_FALSE (queues.isRegistered (*registration.getEnqueuer()));
}

TEST_F (QueuesFixture, DestroyedPosterCancelsItsQueuedCalls)
{
    auto poster = std::make_unique<Poster> (queues);
    int ran = 0;
    poster->postToAudioThread ([&] { ++ran; });
    // Posted from a worker because the same post on the message thread would run at once. One call
    // now waits in the audio queue and one in the default queue, hence 2 pending.
    std::thread worker ([&] { poster->postToUIThread ([&] { ++ran; }); });
    worker.join();
    EXPECT_EQ (poster->getPendingCalls(), 2);

    poster.reset();
    runAudioQueue();
    queues.runPass();
    EXPECT_EQ (ran, 0);
}

TEST_F (QueuesFixture, DestructionWaitsForACallRunningOnAnotherThread)
{
    auto poster = std::make_unique<Poster> (queues);
    // entered reports that the call has begun, and release holds it there until the destructor is
    // seen waiting.
    std::latch entered (1), release (1);
    std::atomic<bool> destroyed { false }, endedBeforeDestruction { false };
    // The call works on a copy of the pointer, since the main thread changes the unique_ptr while
    // the call is running.
    Poster* raw = poster.get();
    poster->postToAudioThread (
        [&, raw]
        {
            entered.count_down();
            release.wait();
            ++raw->touched; // would touch freed memory if the destructor did not wait
            endedBeforeDestruction = ! destroyed.load();
        });

    std::thread audio ([&] { runAudioQueue(); });
    // Without this wait the destructor could find the call still queued and simply cancel it, and
    // the case under test would never arise.
    entered.wait();
    // The call may end only once the destructor waits for it (or has wrongly returned).
    std::thread releaser (
        [&]
        {
            while (! queues.getAudioQueue().hasWaitingCanceller() && ! destroyed.load())
                std::this_thread::yield();
            release.count_down();
        });
    // Blocks until the call has ended: the waiting canceller is noticed, release opens, the call
    // finishes with destroyed still false, and only then is the flag set.
    poster.reset();
    destroyed = true;
    releaser.join();
    audio.join();
    EXPECT_TRUE (endedBeforeDestruction);
}

TEST_F (QueuesFixture, PosterDestroyedInsideItsOwnCallDoesNotWaitForItself)
{
    auto poster = std::make_unique<Poster> (queues);
    int after = 0;
    // The destructor runs inside the call it would otherwise wait for, so waiting would hang
    // runAudioQueue(). It still cancels the poster's second call, which is why after stays 0.
    poster->postToAudioThread ([&] { poster.reset(); });
    poster->postToAudioThread ([&] { ++after; });
    runAudioQueue();
    EXPECT_EQ (poster, nullptr);
    EXPECT_EQ (after, 0);

    // The same on the message thread, where posting runs at once.
    poster = std::make_unique<Poster> (queues);
    poster->postToUIThread ([&] { poster.reset(); });
    EXPECT_EQ (poster, nullptr);
}

TEST_F (QueuesFixture, CancelReachesAThreadWhoseRegistrationIsStillPending)
{
    auto poster = std::make_unique<Poster> (queues);
    ThreadRegistration registration (queues, "Worker");
    bool ran = false;
    std::thread worker (
        [&]
        {
            queues.registerCurrentThread (registration);
            poster->postToUIThread ([&] { ran = true; });
        });
    worker.join();

    poster.reset(); // no pass has run yet: the call waits in a queue the pass does not know
    // The pass now learns of the worker's queue and runs what is in it, so the call stays away
    // only if the destructor had already reached that queue.
    queues.runPass();
    EXPECT_FALSE (ran);
}

TEST_F (QueuesFixture, LockedFlushOnTheMessageThreadRunsTheQueueItself)
{
    bool ran = false;
    std::thread worker ([&] { queues.getDefaultQueue().enqueue ([&] { ran = true; }, 0); });
    worker.join();
    // The message thread is the one that runs this queue. If the flush waited for somebody else to
    // do it, it would never return.
    queues.getDefaultQueue().flush (true);
    EXPECT_TRUE (ran);
}

TEST_F (QueuesFixture, LockedFlushFromAnotherThreadWaitsForThePass)
{
    bool ran = false;
    std::atomic<bool> flushed { false };
    std::thread worker (
        [&]
        {
            queues.getDefaultQueue().enqueue ([&] { ran = true; }, 0);
            queues.getDefaultQueue().flush (false);
            flushed = true;
        });
    // Passes must go on until the flush returns. Joining straight away would hang, as the worker
    // waits for a pass that only this thread makes.
    while (! flushed.load())
    {
        queues.runPass();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE (ran);
}
// Closing an instance whose audio side stopped taking calls (its queue full, nobody left to run it).
TEST (PerThreadQueuesTeardown, DestroyingWithAFullAudioQueueDoesNotWaitForTheGoneAudioSide)
{
    // Every queued call holds a copy of the token, so a use count of 1 at the end shows that all
    // seven callables were destroyed, not just skipped.
    auto token = std::make_shared<int> (0);
    auto queues = std::make_unique<PerThreadQueues> (8);
    queues->handleUpdateNowIfNeeded();
    int runs = 0;
    // A queue of capacity 8 is full with 7 calls.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE (queues->pushToAudioQueue ([token, &runs] { ++runs; }, 0x4000));
    ASSERT_TRUE (queues->getAudioQueue().isFull());

    std::promise<void> done;
    auto destroyed = done.get_future();
    // Fetched before the closer starts, because queues itself is changed on that thread.
    NonLockingQueue* audioQueue = &queues->getAudioQueue();
    std::thread closer (
        [&]
        {
            queues.reset();
            done.set_value();
        });
    // Records whether the teardown ended without help. If it did, the loop below finds the future
    // ready and never runs the queue.
    const bool onItsOwn = destroyed.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    while (destroyed.wait_for (std::chrono::milliseconds (1)) != std::future_status::ready)
        audioQueue->run(); // plays the missing audio side so that a failing case ends
    closer.join();

    EXPECT_TRUE (onItsOwn);
    EXPECT_EQ (runs, 0); // dropped, not run on the closing thread
    EXPECT_EQ (token.use_count(), 1);
}

// A host's audio thread outlives many instances, each of which binds it in its first block and dies on
// the message thread.
TEST (PerThreadQueuesBindings, BindingsOfDestroyedInstancesDoNotPileUpOnAHostThread)
{
    constexpr int instances = 48; // three times the room a thread starts with
    // Host and main thread meet twice per instance: first when the instance is published, then
    // when the host has bound it. The main thread destroys it only after the second meeting, when
    // the host no longer uses it.
    std::barrier sync (2);
    std::atomic<PerThreadQueues*> current { nullptr };
    std::atomic<ThreadRegistration*> currentRegistration { nullptr };
    std::size_t bindingsAtEnd = 0;
    int boundRight = 0;

    std::thread host (
        [&]
        {
            for (int i = 0; i < instances; ++i)
            {
                sync.arrive_and_wait(); // an instance exists
                auto& queues = *current.load();
                auto& registration = *currentRegistration.load();
                queues.registerCurrentThread (registration);
                boundRight += queues.getCurrentThreadEnqueuer() == registration.getEnqueuer().get() ? 1 : 0;
                sync.arrive_and_wait(); // bound; the instance dies now
            }
            // Asked on the host thread because its own bindings are the ones in question.
            bindingsAtEnd = PerThreadQueues::numThreadBindings();
        });

    for (int i = 0; i < instances; ++i)
    {
        auto queues = std::make_unique<PerThreadQueues> (64);
        auto registration = std::make_unique<ThreadRegistration> (*queues, "Audio Processing");
        queues->registerThread (*registration);
        current = queues.get();
        currentRegistration = registration.get();
        sync.arrive_and_wait();
        sync.arrive_and_wait();
        // The registration was built on the queues, so it goes first.
        registration.reset();
        queues.reset();
    }
    host.join();
    EXPECT_EQ (boundRight, instances);
    EXPECT_LE (bindingsAtEnd, 16u);
}

// A host may destroy an instance on a thread whose thread-local storage is already gone (from an exit handler of
// its main thread, after that thread's thread-local objects were destroyed): the instance then leaves the
// thread's bindings alone instead of writing into their freed table.
TEST (PerThreadQueuesBindings, AnInstanceDestroyedAfterItsThreadsBindingsWereGoneLeavesThemAlone)
{
    std::atomic<bool> destroyed { false };
    std::thread host (
        [&destroyed]
        {
            struct ClosingAtThreadExit
            {
                std::atomic<bool>* done = nullptr;
                std::unique_ptr<PerThreadQueues> queues;
                ~ClosingAtThreadExit()
                {
                    // Thread-local objects are destroyed in the reverse order of their
                    // construction, so the bindings are gone when this runs. The join below
                    // returns only after it, which makes the flag safe to check there.
                    queues.reset();
                    *done = true;
                }
            };
            // Made before the thread's bindings, so destroyed after them.
            thread_local ClosingAtThreadExit closing;
            closing.done = &destroyed;
            closing.queues = std::make_unique<PerThreadQueues> (64);
            EXPECT_EQ (closing.queues->getCurrentThreadEnqueuer(), nullptr);
        });
    host.join();
    EXPECT_TRUE (destroyed);
}

TEST (PerThreadQueuesBindings, AHostThreadConfirmingItsBindingsEveryBlockKeepsThemAndRebindsOneItLost)
{
    PerThreadQueues first (8), second (8);
    ThreadRegistration firstRegistration (first, "Audio Processing");
    ThreadRegistration secondRegistration (second, "Audio Processing");
    first.registerThread (firstRegistration);
    second.registerThread (secondRegistration);
    Enqueuer* const firstEnqueuer = firstRegistration.getEnqueuer().get();
    Enqueuer* const secondEnqueuer = secondRegistration.getEnqueuer().get();

    std::thread host (
        [&]
        {
            // Two instances' blocks take turns on one thread.
            for (int block = 0; block < 3; ++block)
            {
                // Confirming one instance must not disturb the other's binding, so both are
                // checked after each turn.
                first.registerCurrentThread (firstRegistration);
                second.registerCurrentThread (secondRegistration);
                EXPECT_EQ (first.getCurrentThreadEnqueuer(), firstEnqueuer) << block;
                EXPECT_EQ (second.getCurrentThreadEnqueuer(), secondEnqueuer) << block;
            }
            // A binding lost between two blocks (of the instance confirmed last, and of the other one)
            // is made again at the instance's next block.
            for (auto* queues : { &second, &first })
            {
                auto& registration = queues == &first ? firstRegistration : secondRegistration;
                // Stands for the loss of a binding: the enqueuer must be null before registering
                // again, or the check after it would prove nothing.
                queues->unregisterCurrentThread (registration);
                EXPECT_EQ (queues->getCurrentThreadEnqueuer(), nullptr);
                queues->registerCurrentThread (registration);
                EXPECT_EQ (queues->getCurrentThreadEnqueuer(), registration.getEnqueuer().get());
            }
            first.unregisterCurrentThread (firstRegistration);
            second.unregisterCurrentThread (secondRegistration);
        });
    host.join();

    // A new thread starts unbound and binds at its first block.
    std::thread next (
        [&]
        {
            EXPECT_EQ (first.getCurrentThreadEnqueuer(), nullptr);
            first.registerCurrentThread (firstRegistration);
            EXPECT_EQ (first.getCurrentThreadEnqueuer(), firstEnqueuer);
            first.unregisterCurrentThread (firstRegistration);
        });
    next.join();
}

TEST (PerThreadQueuesBindings, ManyLiveInstancesKeepTheirBindingsOnOneThread)
{
    // More than the 16 bindings a thread starts with room for. With one short-lived instance per
    // turn the thread binds 48 in all, half of them dead, so sweeping alone cannot make enough
    // room.
    constexpr int instances = 24;
    std::vector<std::unique_ptr<PerThreadQueues>> live;
    std::vector<std::unique_ptr<ThreadRegistration>> registrations;
    std::thread host (
        [&]
        {
            for (int i = 0; i < instances; ++i)
            {
                // Dead instances in between are swept when the table is full; live ones stay.
                {
                    // Dies at the end of the block without unregistering the thread, which leaves
                    // a dead binding behind for the sweep.
                    PerThreadQueues shortLived (8);
                    ThreadRegistration registration (shortLived, "Audio Processing");
                    shortLived.registerThread (registration);
                    shortLived.registerCurrentThread (registration);
                }
                live.push_back (std::make_unique<PerThreadQueues> (8));
                registrations.push_back (std::make_unique<ThreadRegistration> (*live.back(), "Audio Processing"));
                live.back()->registerThread (*registrations.back());
                live.back()->registerCurrentThread (*registrations.back());
            }
            for (int i = 0; i < instances; ++i)
                EXPECT_EQ (live[static_cast<std::size_t> (i)]->getCurrentThreadEnqueuer(),
                           registrations[static_cast<std::size_t> (i)]->getEnqueuer().get())
                    << i;
            // Registrations go before the queues they were built on, and both go on the host
            // thread while its bindings still exist.
            registrations.clear();
            live.clear();
        });
    host.join();
}
} // namespace
