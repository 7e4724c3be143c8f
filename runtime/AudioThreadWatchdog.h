#pragma once

#include "runtime/MillisecondClock.h"
#include "runtime/Property.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class AudioThreadWatchdogRunner;

// Reports whether something on the audio side was stamped within the last second.
class AudioThreadWatchdog
{
public:
    enum State : int
    {
        notChecked = 0,
        alive = 1, // stamped less than 1000 ms ago
        stalled = 2 // not stamped for 1000 ms or more
    };

    static constexpr std::uint32_t gracePeriodMs = 4000;
    static constexpr std::uint32_t stallLimitMs = 1000;

    // The label ("Process", "Queues") is for diagnostics only and is not kept.
    AudioThreadWatchdog (AudioThreadWatchdogRunner& runner, const char* label);
    // Leaves the runner's list (waiting for an evaluation in progress) before anything else goes.
    virtual ~AudioThreadWatchdog();

    AudioThreadWatchdog (const AudioThreadWatchdog&) = delete;
    AudioThreadWatchdog& operator= (const AudioThreadWatchdog&) = delete;

    // Gives a grace period before the first stamp, then joins the runner's list (once).
    void arm();
    // Leaves the runner's list; no evaluation touches this watchdog afterwards.
    void disarm();
    // Audio side: last stamp = now.
    void stamp() noexcept;
    // Audio side: last stamp = nowMs, a time the caller read from the runner's clock (a host block's
    // time, read once for the block's stamps).
    void stampAt (std::uint32_t nowMs) noexcept { lastStamp.store (nowMs, std::memory_order_relaxed); }

    std::uint32_t getLastStamp() const noexcept { return lastStamp.load (std::memory_order_relaxed); }

    // Set by the runner, on its thread, with its mutex held; listeners are told only of changes.
    Value<State, LockingPolicies::RecursiveMutexLocking> state { notChecked };

private:
    friend class AudioThreadWatchdogRunner;
    void evaluate (std::uint32_t now);

    AudioThreadWatchdogRunner& runner;
    std::atomic<std::uint32_t> lastStamp { 0 };
};

// The "AudioWatchdog" thread: evaluates its watchdogs once a second.
class AudioThreadWatchdogRunner final : public juce::Thread
{
public:
    static constexpr int periodMs = 1000;

    // Starts the thread at once.
    explicit AudioThreadWatchdogRunner (const MillisecondClock& clock);
    // Asks the thread to end and waits for it, without a time limit.
    ~AudioThreadWatchdogRunner() override;

    // One evaluation of every watchdog, on the calling thread (the thread does this once a period).
    void evaluateNow();

    const MillisecondClock& getClock() const noexcept { return clock; }
    std::size_t numWatchdogs() const;

private:
    friend class AudioThreadWatchdog;
    void add (AudioThreadWatchdog& watchdog);
    void remove (AudioThreadWatchdog& watchdog);
    void run() override;

    const MillisecondClock& clock;
    // Recursive: a state listener running under it may arm or disarm a watchdog.
    mutable std::recursive_mutex mutex;
    std::vector<AudioThreadWatchdog*> watchdogs;
};
