#pragma once

// The restart requests of a VST3 controller in the host that holds a lock through its calls that load a program or a
// preset (Ardour 7): made inside such a call, a request is sent once the call has returned, from the plug-in's
// message loop. Include after JUCE's headers (the VST3 client's unit does).

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vantor
{
// Hands restart requests to the component restarter from the message loop, so never inside the call that
// made them. Owned by the controller (no reference counting across threads); a request still waiting when
// the controller goes is dropped with it.
// Values handed to the host as output changes of a block are read again only once the host has taken them:
// the request waits until the process calls counted have returned, or until the host has made no process
// call for a while (a host that is not processing takes no output changes), or for two seconds at most.
template <typename Restarter>
class RestarterAfterHostCall final : private juce::AsyncUpdater, private juce::Timer
{
public:
    explicit RestarterAfterHostCall (Restarter& restarterIn) : restarter (restarterIn) {}

    ~RestarterAfterHostCall() override
    {
        stopTimer();
        cancelPendingUpdate();
    }

    void restart (std::int32_t newFlags)
    {
        if (newFlags == 0)
            return;
        flags.fetch_or (newFlags);
        triggerAsyncUpdate();
    }

    // Holds the requests until `moreCalls` more process calls than now have returned.
    void holdUntilProcessCallsReturned (std::shared_ptr<const std::atomic<juce::uint64>> callsReturned,
                                        juce::uint64 moreCalls)
    {
        const std::scoped_lock lock (holdLock);
        heldUntilCalls = callsReturned->load (std::memory_order_acquire) + moreCalls;
        processCallsReturned = std::move (callsReturned);
    }

private:
    static constexpr int checkEveryMs = 5;
    static constexpr juce::uint32 idleHostMs = 250;
    static constexpr juce::uint32 longestHoldMs = 2000;

    void handleAsyncUpdate() override
    {
        if (! isTimerRunning())
        {
            const std::scoped_lock lock (holdLock);

            if (processCallsReturned != nullptr)
            {
                holdStartedMs = lastCallSeenMs = juce::Time::getMillisecondCounter();
                lastCallsSeen = processCallsReturned->load (std::memory_order_acquire);
                startTimer (checkEveryMs);
            }
        }

        if (! isTimerRunning())
            restarter.restart (flags.exchange (0));
    }

    void timerCallback() override
    {
        {
            const std::scoped_lock lock (holdLock);

            if (processCallsReturned != nullptr)
            {
                const auto now = juce::Time::getMillisecondCounter();
                const auto calls = processCallsReturned->load (std::memory_order_acquire);

                if (calls != lastCallsSeen)
                {
                    lastCallsSeen = calls;
                    lastCallSeenMs = now;
                }

                const bool taken = calls >= heldUntilCalls;
                const bool hostIdle = now - lastCallSeenMs >= idleHostMs;

                if (! taken && ! hostIdle && now - holdStartedMs < longestHoldMs)
                    return;

                processCallsReturned.reset();
            }
        }

        stopTimer();
        restarter.restart (flags.exchange (0));
    }

    Restarter& restarter;
    std::atomic<std::int32_t> flags { 0 };
    // What the requests wait for; set on the host's thread, read on the message thread.
    std::mutex holdLock;
    std::shared_ptr<const std::atomic<juce::uint64>> processCallsReturned;
    juce::uint64 heldUntilCalls = 0;
    // The message thread's own.
    juce::uint64 lastCallsSeen = 0;
    juce::uint32 holdStartedMs = 0, lastCallSeenMs = 0;
};
} // namespace vantor
