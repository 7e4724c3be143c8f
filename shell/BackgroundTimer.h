#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// A thread that calls a periodic callback, like a timer that runs off the message thread. A wake-up
// ends the current wait early, so a new interval takes effect at once. A callback with nothing left to do
// may let the thread sleep until the next wake-up instead of the next interval.
class BackgroundTimer : public juce::Thread
{
public:
    // The middle priority of the old 0-10 scale (5) is the system's normal one.
    // osThreadName: a name of at most 15 characters for the system, when threadName is longer (null: none).
    BackgroundTimer (const juce::String& threadName, Priority priority = Priority::normal,
                     const char* osThreadName = nullptr);
    // Stops the thread, waiting for it without a time limit.
    ~BackgroundTimer() override;

    // Below 1 Hz the thread is stopped (waiting for it without a time limit); otherwise it runs every
    // max (1, 1000 / hz) ms, woken when it is running and started when it is not.
    void startTimerHz (int hz);
    void stopTimer();

    int getIntervalMs() const noexcept { return intervalMs.load (std::memory_order_relaxed); }

    // Ends the current wait at once: the callback runs now, and then again every interval. Not on the audio
    // thread (it takes the thread's event lock).
    void wake() { notify(); }

    void run() override;

protected:
    // Called on the timer's thread, every interval, until the thread is asked to exit.
    virtual void backgroundTimerCallback() = 0;

    // From the callback: after this call the thread waits for wake() (or a new start) without a time limit.
    void sleepUntilWoken() noexcept { idle.store (true, std::memory_order_relaxed); }

private:
    const Priority priority;
    const char* const osName;
    std::atomic<int> intervalMs { 1000 };
    std::atomic<bool> idle { false }; // the timer's thread only
};
