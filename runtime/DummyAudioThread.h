#pragma once

#include "runtime/AudioThreadWatchdog.h"
#include "platform/OsThreadName.h"
#include "runtime/PerThreadQueues.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

class AudioProcessGate;

// Drives the audio side while the host sends no blocks: started when the Process watchdog reports a stall,
// stopped when it reports blocks again. Each pass runs the audio-side queue under the queues' audio lock;
// between passes it sleeps until a call is posted to the audio side, or for at most idleWakeMs. While the
// host has suspended the plug-in it sleeps until a call is posted, with no time limit.
class DummyAudioThread final : public juce::Thread, public TypedSignalListener<void>
{
public:
    static constexpr const char* threadName = "Audio Processing (Offline)";
    // The name the system shows (the one above is too long for it).
    static constexpr const char* osThreadName = "Vantor offline";
    static_assert (fitsOsThreadName (osThreadName));
    static constexpr int nominalSamples = 44;
    // The longest sleep between passes while the host may still call: keeps the Queues watchdog stamped
    // (half its stall limit, so each of its once-a-second checks finds a fresh stamp) and retries a pass
    // that found the audio section busy. Each timed wake-up costs the process about 0.025 % of a core.
    static constexpr int idleWakeMs = 500;
    static_assert (idleWakeMs * 2 <= (int) AudioThreadWatchdog::stallLimitMs);

    DummyAudioThread (AudioProcessGate& gate, PerThreadQueues& queues, AudioThreadWatchdog& processWatchdog);
    ~DummyAudioThread() override;

    // True exactly while the calling thread is inside a dummy pass (it then holds the audio side).
    static bool isInDummyAudioPass() noexcept;

    // The host released the plug-in's resources (true) or prepared it again (false). Any thread.
    void setHostSuspended (bool suspended) noexcept;
    bool isHostSuspended() const noexcept { return hostSuspended.load (std::memory_order_acquire); }

    // Passes run since construction (for diagnostics and tests).
    std::uint64_t getNumPasses() const noexcept { return numPasses.load (std::memory_order_relaxed); }

    // The priority it runs at; asked on the thread itself.
    using juce::Thread::getPriority;

private:
    void processStateChanged (AudioThreadWatchdog::State state);
    void stopAndJoin();
    void runPass();
    void run() override;

    AudioProcessGate& gate;
    PerThreadQueues& queues;
    AudioThreadWatchdog& processWatchdog;
    ThreadRegistration registration;
    std::atomic<bool> hostSuspended { false };
    std::atomic<std::uint64_t> numPasses { 0 };
};
