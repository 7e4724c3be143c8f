#include "tests/runtime/ManualClock.h"

#include "runtime/AudioThread.h"
#include "runtime/ThreadEnqueuer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <pthread.h>

namespace
{
using vantor::test::ManualClock;

constexpr std::uint64_t testTag = 0x4000;

// A host: blocks come from threads of its own, one per call here (hosts may switch threads).
struct AudioThreadFixture : ::testing::Test
{
    AudioThreadFixture()
    {
        queues.handleUpdateNowIfNeeded();
        buffer.clear();
    }

    // A block from a new host thread, at the clock's time unless the host read the time earlier.
    void hostBlock (std::optional<std::uint32_t> blockTime = {})
    {
        std::thread host (
            [this, blockTime]
            {
                AudioBlockInfo block { position, buffer.getNumSamples(), blockTime.value_or (clock.now()) };
                audioThread->runBlock (block, buffer);
                position += buffer.getNumSamples();
            });
        host.join();
    }

    void fillBuffer (float value)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, buffer.getNumSamples());
    }

    bool bufferIsSilent() const
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            if (buffer.findMinMax (channel, 0, buffer.getNumSamples()) != juce::Range<float>())
                return false;
        return true;
    }

    template <typename Callable>
    void postToAudio (Callable&& callable)
    {
        ASSERT_TRUE (queues.pushToAudioQueue (std::forward<Callable> (callable), testTag));
    }

    // Makes the Process watchdog report no blocks and waits until the dummy thread has run a pass.
    void letTheDummyThreadDrive()
    {
        clock.advance (5000);
        audioThread->getWatchdogRunner().evaluateNow();
        std::latch driving (1);
        postToAudio ([&] { driving.count_down(); });
        driving.wait();
        ASSERT_TRUE (audioThread->getGate().isDummyDriving());
    }

    ManualClock clock { 1000 };
    PerThreadQueues queues { 4096 };
    std::unique_ptr<PluginWrapperAudioThread> audioThread = std::make_unique<PluginWrapperAudioThread> (queues, clock);
    juce::AudioBuffer<float> buffer { 2, 64 };
    std::int64_t position = 0;
};

TEST_F (AudioThreadFixture, HostBlockStampsBothWatchdogsWithTheTimeTheBlockCarries)
{
    // The host side read the time once for the block; the clock has moved on since.
    clock.advance (10);
    const std::uint32_t blockTime = clock.now();
    clock.advance (3);
    hostBlock (blockTime);
    EXPECT_EQ (audioThread->getProcessWatchdog().getLastStamp(), blockTime);
    EXPECT_EQ (audioThread->getQueuesWatchdog().getLastStamp(), blockTime);
}

TEST_F (AudioThreadFixture, HostBlockRunsTheAudioQueueAndStampsBothWatchdogs)
{
    std::thread::id ranOn;
    bool inDummyPass = true;
    postToAudio (
        [&]
        {
            ranOn = std::this_thread::get_id();
            inDummyPass = DummyAudioThread::isInDummyAudioPass();
        });

    clock.advance (10);
    hostBlock();
    EXPECT_NE (ranOn, std::thread::id());
    EXPECT_NE (ranOn, std::this_thread::get_id());
    EXPECT_FALSE (inDummyPass);
    EXPECT_EQ (audioThread->getProcessWatchdog().getLastStamp(), clock.now());
    EXPECT_EQ (audioThread->getQueuesWatchdog().getLastStamp(), clock.now());

    audioThread->getWatchdogRunner().evaluateNow();
    EXPECT_TRUE (audioThread->processAlive.get());
    EXPECT_TRUE (audioThread->isQueuesAlive());
}

TEST_F (AudioThreadFixture, BlockBindsTheHostThreadToItsOwnOutboundQueue)
{
    struct Element : LifetimeAwareUIThreadEnqueuer<ThreadEnqueuer>
    {
        using LifetimeAwareUIThreadEnqueuer::LifetimeAwareUIThreadEnqueuer;
        ~Element() override { cancelPendingCalls(); }
    } element (queues);

    bool answered = false;
    const Enqueuer* usedQueue = nullptr;
    postToAudio (
        [&]
        {
            usedQueue = queues.getCurrentThreadEnqueuer();
            element.postToUIThread ([&] { answered = true; });
        });
    hostBlock();
    hostBlock(); // a second host thread binds the same way

    EXPECT_EQ (usedQueue, audioThread->getRegistration().getEnqueuer().get());
    EXPECT_TRUE (audioThread->getRegistration().isRegistered());
    EXPECT_FALSE (answered);
    queues.runPass();
    EXPECT_TRUE (answered);
}

TEST_F (AudioThreadFixture, AThreadsFirstBlockTakesNoLockAndPostsNothing)
{
    // The message thread may hold the registration queue's lock at any time.
    auto& registrationQueue = queues.getRegistrationQueue();
    const auto postedBefore = registrationQueue.numWaiting();
    std::latch holding (1), release (1);
    std::thread messageSide (
        [&]
        {
            const juce::ScopedLock lock (registrationQueue.getLock());
            holding.count_down();
            release.wait();
        });
    holding.wait();

    std::promise<void> done;
    auto blockDone = done.get_future();
    std::thread host (
        [&]
        {
            AudioBlockInfo block { position, buffer.getNumSamples(), clock.now() };
            audioThread->runBlock (block, buffer); // this thread's first block
            done.set_value();
        });
    const bool ranThrough = blockDone.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    release.count_down();
    messageSide.join();
    host.join();

    EXPECT_TRUE (ranThrough);
    EXPECT_EQ (registrationQueue.numWaiting(), postedBefore);
    EXPECT_TRUE (audioThread->getRegistration().isRegistered());
}

TEST_F (AudioThreadFixture, BusyGateSkipsTheQueueButNotTheBlock)
{
    int runs = 0;
    postToAudio ([&] { ++runs; });
    fillBuffer (0.5f);

    std::latch holding (1), release (1);
    bool held = false;
    std::thread other (
        [&]
        {
            auto& section = audioThread->getGate().getSection();
            held = section.tryEnter();
            holding.count_down();
            release.wait();
            if (held)
                section.exit();
        });
    holding.wait();
    EXPECT_TRUE (held);
    hostBlock();
    EXPECT_EQ (runs, 0);
    EXPECT_FALSE (bufferIsSilent()); // the host's audio is left alone
    release.count_down();
    other.join();

    hostBlock();
    EXPECT_EQ (runs, 1);
}

// The section between host blocks and dummy passes: one holder at a time, a try never waits, and a holder
// that tries again is turned away too (it is not recursive).
TEST (AudioSection, AdmitsOneHolderAtATimeAndNeverWaits)
{
    AudioSection section;
    {
        const AudioSection::ScopedTry first (section);
        ASSERT_TRUE (first.isEntered());
        const AudioSection::ScopedTry again (section);
        EXPECT_FALSE (again.isEntered());
    }

    std::atomic<int> inside { 0 }, mostInside { 0 };
    std::atomic<long> entries { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    const AudioSection::ScopedTry entry (section);
                    if (! entry.isEntered())
                        continue;
                    ++entries;
                    const int now = ++inside;
                    int most = mostInside.load();
                    while (now > most && ! mostInside.compare_exchange_weak (most, now))
                    {
                    }
                    --inside;
                }
            });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mostInside.load(), 1);
    EXPECT_GT (entries.load(), 0);
    const AudioSection::ScopedTry afterwards (section);
    EXPECT_TRUE (afterwards.isEntered()) << "a holder left the section taken";
}

TEST_F (AudioThreadFixture, NoBlocksAfterConstructionStartsTheDummyThreadAfterTheGracePeriod)
{
    auto& runner = audioThread->getWatchdogRunner();
    runner.evaluateNow();
    EXPECT_TRUE (audioThread->processAlive.get());
    EXPECT_FALSE (audioThread->getGate().isDummyDriving());

    clock.advance (4999);
    runner.evaluateNow();
    EXPECT_TRUE (audioThread->processAlive.get());

    clock.advance (1);
    runner.evaluateNow();
    EXPECT_FALSE (audioThread->processAlive.get());

    std::latch ran (1);
    bool inDummyPass = false;
    postToAudio (
        [&]
        {
            inDummyPass = DummyAudioThread::isInDummyAudioPass();
            ran.count_down();
        });
    ran.wait();
    EXPECT_TRUE (inDummyPass);
    EXPECT_TRUE (audioThread->getGate().isDummyDriving());
}

TEST_F (AudioThreadFixture, InDummyModeHostBlocksAreClearedAndRunNoQueuedCall)
{
    letTheDummyThreadDrive();

    std::atomic<bool> ranInHostBlock { false };
    std::latch ran (1);
    {
        // Holding the audio lock keeps the dummy thread out of its passes.
        const juce::ScopedLock audioLock (queues.getAudioLock());
        postToAudio (
            [&]
            {
                ranInHostBlock = ! DummyAudioThread::isInDummyAudioPass();
                ran.count_down();
            });
        fillBuffer (0.25f);
        hostBlock();
        EXPECT_TRUE (bufferIsSilent());
        EXPECT_TRUE (buffer.hasBeenCleared());
    }
    ran.wait(); // the dummy thread runs it
    EXPECT_FALSE (ranInHostBlock);
}

TEST_F (AudioThreadFixture, DummyThreadStopsWhenBlocksReturn)
{
    letTheDummyThreadDrive();

    hostBlock(); // stamps at the current time
    audioThread->getWatchdogRunner().evaluateNow(); // stops the dummy thread and waits for it
    EXPECT_FALSE (audioThread->getGate().isDummyDriving());
    EXPECT_TRUE (audioThread->processAlive.get());

    int runs = 0;
    postToAudio ([&] { ++runs; });
    fillBuffer (0.5f);
    hostBlock();
    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (bufferIsSilent());
}

TEST_F (AudioThreadFixture, TheDummyThreadRunsAtLowPriority)
{
    letTheDummyThreadDrive();

    std::latch ran (1);
    juce::String name;
    char systemName[32] = {};
    auto priority = juce::Thread::Priority::highest;
    postToAudio (
        [&]
        {
            auto* thread = dynamic_cast<DummyAudioThread*> (juce::Thread::getCurrentThread());
            name = thread->getThreadName();
            priority = thread->getPriority();
            pthread_getname_np (pthread_self(), systemName, sizeof (systemName));
            ran.count_down();
        });
    ran.wait();
    EXPECT_EQ (name, DummyAudioThread::threadName);
    // The system's name is a short one of its own, not inherited from the thread that started it.
    EXPECT_STREQ (systemName, DummyAudioThread::osThreadName);
    EXPECT_EQ (priority, juce::Thread::Priority::low);
}

TEST_F (AudioThreadFixture, DestroyingTheAudioThreadWhileTheDummyThreadRunsStopsItFirst)
{
    letTheDummyThreadDrive();

    // A pass that is running when destruction starts: the dummy thread is asked to stop while the gate and
    // the watchdogs are still there, and destruction waits for the pass to end.
    std::latch entered (1);
    std::atomic<bool> destroyed { false }, askedToStop { false }, passEndedBeforeDestruction { false };
    AudioProcessGate* gate = &audioThread->getGate();
    AudioThreadWatchdog* queuesWatchdog = &audioThread->getQueuesWatchdog();
    postToAudio (
        [&, gate, queuesWatchdog]
        {
            entered.count_down();
            while (! juce::Thread::currentThreadShouldExit() && ! destroyed.load())
                std::this_thread::yield();
            askedToStop = juce::Thread::currentThreadShouldExit();
            // Under AddressSanitizer these fail if the gate or the watchdog went before the dummy thread.
            EXPECT_TRUE (gate->isDummyDriving());
            EXPECT_GT (queuesWatchdog->getLastStamp(), 0u);
            passEndedBeforeDestruction = ! destroyed.load();
        });
    entered.wait();

    audioThread.reset();
    destroyed = true;
    EXPECT_TRUE (askedToStop);
    EXPECT_TRUE (passEndedBeforeDestruction);

    // Nothing drives the audio side any more: a call posted now waits in the queue.
    int ranLater = 0;
    postToAudio ([&] { ++ranLater; });
    queues.runPass(); // the registrations' last runs
    EXPECT_EQ (ranLater, 0);
    EXPECT_EQ (queues.getAudioQueue().numWaiting(), 1u);
    queues.getAudioQueue().cancelCallsFor (testTag);
}

// While driving, the dummy thread sleeps between passes: it wakes for a posted call at once and otherwise
// only every idleWakeMs, or never while the host has suspended the plug-in. The window below is what a
// thread polling every millisecond would fill with passes; the counts are bounds, not timings.
struct DummyWakeCase
{
    bool hostSuspended;
    const char* name;
};

class DummyThreadWakeUps : public AudioThreadFixture, public ::testing::WithParamInterface<DummyWakeCase>
{
};

TEST_P (DummyThreadWakeUps, PassesFollowPostedCallsNotAClock)
{
    letTheDummyThreadDrive();
    audioThread->setHostSuspended (GetParam().hostSuspended);
    EXPECT_EQ (audioThread->getDummyThread().isHostSuspended(), GetParam().hostSuspended);

    const auto passesInCall = [this]
    {
        std::latch ran (1);
        std::uint64_t passes = 0;
        postToAudio (
            [&]
            {
                passes = audioThread->getDummyThread().getNumPasses();
                ran.count_down();
            });
        ran.wait(); // a posted call runs at once, with or without a time limit on the sleep
        return passes;
    };

    const auto before = passesInCall();
    constexpr int windowMs = 300;
    std::this_thread::sleep_for (std::chrono::milliseconds (windowMs));
    const auto after = passesInCall();

    // Each post wakes one pass, and a signal that arrives during a pass may add one empty pass.
    const auto timedWakes = GetParam().hostSuspended ? 0u : windowMs / DummyAudioThread::idleWakeMs + 1u;
    EXPECT_LE (after - before, 2u + timedWakes);
    EXPECT_GE (after - before, 1u);
}

INSTANTIATE_TEST_SUITE_P (HostStates, DummyThreadWakeUps,
                          ::testing::Values (DummyWakeCase { false, "HostSilent" },
                                             DummyWakeCase { true, "HostSuspended" }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (AudioThreadFixture, BlocksReturningStopADummyThreadThatSleepsWithoutATimeLimit)
{
    letTheDummyThreadDrive();
    audioThread->setHostSuspended (true);
    std::latch ran (1);
    postToAudio ([&] { ran.count_down(); });
    ran.wait(); // the thread now sleeps until something wakes it

    // Stopping it must wake it: this would wait forever otherwise.
    hostBlock();
    audioThread->getWatchdogRunner().evaluateNow();
    EXPECT_FALSE (audioThread->getGate().isDummyDriving());
}
} // namespace
