/*
 * Turns time stamps into alive or stalled states. The audio side only stores an atomic time,
 * without taking the mutex; the runner's thread compares it with the clock each period and sets
 * the state, which notifies listeners while the mutex is held. Leaving the list takes the same
 * mutex, so it waits for an evaluation on another thread to finish.
 */
#include "runtime/AudioThreadWatchdog.h"

#include <algorithm>

AudioThreadWatchdog::AudioThreadWatchdog (AudioThreadWatchdogRunner& runnerToUse, const char* label)
    : runner (runnerToUse)
{
    (void) label;
}

AudioThreadWatchdog::~AudioThreadWatchdog()
{
    disarm();
}

void AudioThreadWatchdog::arm()
{
    // Stored before joining the list, so the first evaluation sees the grace period. Armed at 0,
    // the stamp is 4000 and a stall is reported from 5000 on.
    lastStamp.store (runner.getClock().now() + gracePeriodMs, std::memory_order_relaxed);
    runner.add (*this);
}

void AudioThreadWatchdog::disarm()
{
    runner.remove (*this);
}

void AudioThreadWatchdog::stamp() noexcept
{
    lastStamp.store (runner.getClock().now(), std::memory_order_relaxed);
}

void AudioThreadWatchdog::evaluate (std::uint32_t now)
{
    // 32-bit arithmetic read as signed, so the counter may wrap.
    const auto sinceLimit = static_cast<std::int32_t> (now - getLastStamp() - stallLimitMs);
    // With a stamp of 9200, a check at 10000 gives -200 and alive; at 10200 it gives 0 and
    // stalled.
    state.set (sinceLimit < 0 ? alive : stalled);
}

AudioThreadWatchdogRunner::AudioThreadWatchdogRunner (const MillisecondClock& clockToUse)
    : juce::Thread ("AudioWatchdog"), clock (clockToUse)
{
    startThread();
}

AudioThreadWatchdogRunner::~AudioThreadWatchdogRunner()
{
    stopThread (-1); // asks, then waits for the thread to end; never kills it
}

void AudioThreadWatchdogRunner::run()
{
    while (! threadShouldExit())
    {
        evaluateNow();
        wait (periodMs);
    }
}

void AudioThreadWatchdogRunner::evaluateNow()
{
    const std::scoped_lock lock (mutex);
    const auto now = clock.now();
    // By index: a listener may change the list.
    for (std::size_t i = 0; i < watchdogs.size(); ++i)
        watchdogs[i]->evaluate (now);
}

std::size_t AudioThreadWatchdogRunner::numWatchdogs() const
{
    const std::scoped_lock lock (mutex);
    return watchdogs.size();
}

void AudioThreadWatchdogRunner::add (AudioThreadWatchdog& watchdog)
{
    const std::scoped_lock lock (mutex);
    if (std::find (watchdogs.begin(), watchdogs.end(), &watchdog) == watchdogs.end())
        watchdogs.push_back (&watchdog);
}

void AudioThreadWatchdogRunner::remove (AudioThreadWatchdog& watchdog)
{
    const std::scoped_lock lock (mutex);
    // Does nothing when the watchdog is not listed, so disarming twice is harmless.
    std::erase (watchdogs, &watchdog);
}
