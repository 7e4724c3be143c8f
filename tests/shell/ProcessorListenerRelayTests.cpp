#include "shell/ProcessorListenerRelay.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Counts the notices it gets and whether one is under way; a notice may be held inside until released.
struct RelayedListener final : juce::AudioProcessorListener
{
    std::atomic<int> calls { 0 }, inside { 0 };
    std::atomic<bool> holdInside { false }, entered { false };
    std::mutex detailsLock; // senders on several threads
    std::string lastKind;
    int lastIndex = -1;
    float lastValue = 0.0f;
    bool lastProgramChanged = false;

    void note (const char* kind, int index = -1)
    {
        ++inside;
        entered = true;
        while (holdInside.load())
            std::this_thread::yield();
        {
            const std::scoped_lock lock (detailsLock);
            lastKind = kind;
            lastIndex = index;
        }
        ++calls;
        --inside;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        {
            const std::scoped_lock lock (detailsLock);
            lastValue = value;
        }
        note ("value", index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        {
            const std::scoped_lock lock (detailsLock);
            lastProgramChanged = details.programChanged;
        }
        note ("changed");
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        note ("begin", index);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { note ("end", index); }
};

struct RelayNotice
{
    const char* kind;
    std::function<void (juce::AudioProcessorListener&)> send;
};

const std::array<RelayNotice, 4> relayNotices { {
    { "value", [] (juce::AudioProcessorListener& l) { l.audioProcessorParameterChanged (nullptr, 7, 0.25f); } },
    { "changed", [] (juce::AudioProcessorListener& l)
      { l.audioProcessorChanged (nullptr, juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true)); } },
    { "begin", [] (juce::AudioProcessorListener& l) { l.audioProcessorParameterChangeGestureBegin (nullptr, 7); } },
    { "end", [] (juce::AudioProcessorListener& l) { l.audioProcessorParameterChangeGestureEnd (nullptr, 7); } },
} };

TEST (ProcessorListenerRelay, PassesEveryKindOfNoticeWhileAttachedAndNoneOnceDetached)
{
    for (const auto& notice : relayNotices)
    {
        SCOPED_TRACE (notice.kind);
        RelayedListener listener;
        ProcessorListenerRelay relay (listener);
        notice.send (relay);
        EXPECT_EQ (listener.calls, 1);
        EXPECT_EQ (listener.lastKind, notice.kind);
        EXPECT_EQ (listener.lastIndex, listener.lastKind == "changed" ? -1 : 7);
        EXPECT_EQ (listener.lastValue, listener.lastKind == "value" ? 0.25f : 0.0f);
        EXPECT_EQ (listener.lastProgramChanged, listener.lastKind == "changed");

        relay.detach();
        EXPECT_FALSE (relay.isAttached());
        notice.send (relay);
        EXPECT_EQ (listener.calls, 1) << "a notice reached the listener after it was detached";
    }
}

// The fault it mends: a notice a processor's thread began is still in the listener when the listener's owner stops
// listening, and the owner then goes on to tear down what the notice uses. detach() returns only once it is out.
TEST (ProcessorListenerRelay, DetachWaitsForTheNoticeUnderWay)
{
    RelayedListener listener;
    ProcessorListenerRelay relay (listener);
    listener.holdInside = true;
    std::thread tick ([&] { relay.audioProcessorChanged (nullptr, {}); });
    while (! listener.entered.load())
        std::this_thread::yield();

    std::atomic<bool> detached { false };
    std::atomic<int> insideWhenDetached { -1 };
    std::thread host (
        [&]
        {
            relay.detach();
            insideWhenDetached = listener.inside.load();
            detached = true;
        });
    // Patience, not a measure: the notice stays held this long, and detach() must not return meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (200);
    while (! detached.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_FALSE (detached.load()) << "detach() returned while a notice was in the listener";

    listener.holdInside = false;
    tick.join();
    host.join();
    EXPECT_EQ (insideWhenDetached, 0);
    EXPECT_EQ (listener.calls, 1);
}

// Threads keep sending every kind of notice while the listener is detached: once detach() returns, no notice is
// in the listener and none comes after (under ThreadSanitizer too).
TEST (ProcessorListenerRelay, NoNoticeOutlastsDetachWhileThreadsKeepSending)
{
    for (int round = 0; round < 20; ++round)
    {
        RelayedListener listener;
        ProcessorListenerRelay relay (listener);
        std::atomic<bool> stop { false };
        std::vector<std::thread> senders;
        for (const auto& notice : relayNotices)
            senders.emplace_back (
                [&]
                {
                    while (! stop.load())
                        notice.send (relay);
                });
        while (listener.calls.load() < 100)
            std::this_thread::yield();

        relay.detach();
        const int insideAfter = listener.inside.load();
        const int callsAfter = listener.calls.load();
        for (int i = 0; i < 1000; ++i)
            relayNotices[(size_t) i % relayNotices.size()].send (relay);
        stop = true;
        for (auto& t : senders)
            t.join();

        ASSERT_EQ (insideAfter, 0) << "round " << round;
        ASSERT_EQ (listener.calls.load(), callsAfter) << "round " << round;
    }
}
} // namespace
