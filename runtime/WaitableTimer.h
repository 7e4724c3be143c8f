#pragma once

#include "runtime/MessageThreadTicks.h"

#include <functional>
#include <memory>

// A message-thread timer that its owner can stop from any thread: stopAndWait returns only when no
// callback is running any more, and none starts afterwards. It runs from the module's shared timer
// descriptor in the message thread's event loop (MessageThreadTicks), so an idle process has no timer
// thread waking to post its callbacks, and timers of one interval wake the message thread together.
//
// A timer given a keepRunning test rests once the test answers false after a callback, and wakes nobody
// until wake() is called: the thread that creates work for it calls wake() (never blocks, audio thread
// included), and the callback runs within one interval.
class WaitableTimer final
{
public:
    explicit WaitableTimer (std::function<void()> callbackToRun) : tick { std::move (callbackToRun) } {}
    WaitableTimer (std::function<void()> callbackToRun, std::function<bool()> keepRunning)
        : tick { std::move (callbackToRun), std::move (keepRunning) }
    {
    }
    ~WaitableTimer() { stopAndWait(); }

    WaitableTimer (const WaitableTimer&) = delete;
    WaitableTimer& operator= (const WaitableTimer&) = delete;

    // The first callback comes at the next multiple of the interval on the steady clock: within intervalMs.
    void startMs (int intervalMs) { ticks->start (tick, intervalMs); }

    void startHz (int hz) { startMs (1000 / (hz < 1 ? 1 : hz)); }

    // Stops the timer; a callback running on another thread is waited for. Called inside the callback
    // itself, it returns at once.
    void stopAndWait() { ticks->stop (tick); }

    bool isRunning() const noexcept { return ticks->isRunning (tick); }

    // Any thread, never blocks: a resting timer runs its callback again within one interval.
    void wake() noexcept { ticks->wake (tick); }
    // Started, but resting until wake().
    bool isResting() const noexcept { return MessageThreadTicks::isResting (tick); }

private:
    const std::shared_ptr<MessageThreadTicks> ticks = MessageThreadTicks::shared();
    MessageThreadTicks::Tick tick;
};
