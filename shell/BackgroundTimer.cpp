#include "shell/BackgroundTimer.h"

#include "platform/OsThreadName.h"

BackgroundTimer::BackgroundTimer (const juce::String& threadName, Priority threadPriority, const char* osThreadName)
    : juce::Thread (threadName), priority (threadPriority), osName (osThreadName)
{
}

BackgroundTimer::~BackgroundTimer()
{
    stopTimer();
}

void BackgroundTimer::startTimerHz (int hz)
{
    if (hz < 1)
    {
        stopTimer();
        return;
    }

    intervalMs.store (juce::jmax (1, 1000 / hz), std::memory_order_relaxed);

    if (isThreadRunning())
        notify();
    else
        startThread (priority);
}

void BackgroundTimer::stopTimer()
{
    stopThread (-1);
}

void BackgroundTimer::run()
{
    if (osName != nullptr)
        setOsThreadName (osName);

    while (! threadShouldExit())
    {
        // A wake-up that came while the callback ran is kept by the thread's event: this wait then ends at once.
        constexpr int withoutLimit = -1;
        wait (idle.exchange (false, std::memory_order_relaxed) ? withoutLimit : getIntervalMs());

        if (! threadShouldExit())
            backgroundTimerCallback();
    }
}
