#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>

// A message-thread timer that its owner can stop from any thread: stopAndWait returns only when no
// callback is running any more, and none starts afterwards. JUCE's own stopTimer does not wait for a
// callback that is running on the message thread while another thread stops the timer.
class WaitableTimer final : private juce::Timer
{
public:
    explicit WaitableTimer (std::function<void()> callbackToRun) : callback (std::move (callbackToRun)) {}
    ~WaitableTimer() override { stopAndWait(); }

    WaitableTimer (const WaitableTimer&) = delete;
    WaitableTimer& operator= (const WaitableTimer&) = delete;

    void startMs (int intervalMs)
    {
        {
            const std::lock_guard guard (running);
            stopped = false;
        }
        startTimer (intervalMs);
    }

    void startHz (int hz) { startMs (juce::jmax (1, 1000 / juce::jmax (1, hz))); }

    // Stops the timer; a callback running on another thread is waited for. Called inside the callback
    // itself, it returns at once.
    void stopAndWait()
    {
        stopTimer();
        const std::lock_guard guard (running);
        stopped = true;
    }

    bool isRunning() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        const std::lock_guard guard (running);
        if (! stopped)
            callback();
    }

    const std::function<void()> callback;
    std::recursive_mutex running;
    bool stopped = false;
};
