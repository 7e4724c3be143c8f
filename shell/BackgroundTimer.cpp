#include "shell/BackgroundTimer.h"

BackgroundTimer::BackgroundTimer (const juce::String& threadName, Priority threadPriority)
    : juce::Thread (threadName), priority (threadPriority)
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
    while (! threadShouldExit())
    {
        wait (getIntervalMs());

        if (! threadShouldExit())
            backgroundTimerCallback();
    }
}
