#pragma once

#include "runtime/AudioProcessCallable.h"
#include "runtime/AudioProcessGate.h"
#include "runtime/AudioThreadWatchdog.h"
#include "runtime/DummyAudioThread.h"
#include "runtime/PerThreadQueues.h"

#include <atomic>
#include <memory>

// The audio side of one plug-in instance. Every host block passes through runBlock before the instrument
// renders: the calling thread is bound to the instance's queues, the Process watchdog is stamped, and the
// gate runs the calls queued for the audio thread. A watchdog thread notices when blocks stop; a dummy
// audio thread then keeps the audio-side queue running until blocks return.
class AudioThread : public AudioProcessCallable, public TypedSignalListener<void>
{
public:
    AudioThread (PerThreadQueues& queues, const MillisecondClock& clock = MillisecondClock::system());
    ~AudioThread() override;

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    // Host audio thread, at the start of every block. Never blocks; allocates only on a thread's first block.
    // The watchdogs take the block's time (block.timeMs, read from the clock this object was given).
    void runBlock (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer);

    // Runs the calls queued for the audio thread.
    virtual void runAudioQueue (int numSamples) = 0;
    // Called at the start of every block, before the gate.
    virtual void beforeBlock() = 0;

    // Emitted on the audio side after each block's work and each dummy pass; nothing connects to it here.
    Signal<void, LockingPolicies::UIThreadOnly> processed;
    // True while the Process watchdog reports blocks arriving.
    Property<bool, LockingPolicies::RecursiveMutexLocking> processAlive { false };
    // True while the Queues watchdog reports the audio-side queue running.
    bool isQueuesAlive() const noexcept { return queuesAlive.load (std::memory_order_acquire); }

    // The host released the plug-in's resources (true) or prepared it again (false): while suspended the
    // dummy audio thread wakes only for posted calls. Any thread.
    void setHostSuspended (bool suspended) noexcept;

    PerThreadQueues& getQueues() const noexcept { return queues; }
    const DummyAudioThread& getDummyThread() const noexcept { return *dummyThread; }
    AudioProcessGate& getGate() const noexcept { return *gate; }
    AudioThreadWatchdogRunner& getWatchdogRunner() const noexcept { return *watchdogRunner; }
    AudioThreadWatchdog& getProcessWatchdog() const noexcept { return *processWatchdog; }
    AudioThreadWatchdog& getQueuesWatchdog() const noexcept { return *queuesWatchdog; }
    const ThreadRegistration& getRegistration() const noexcept { return registration; }

protected:
    // Stops everything that may call into this object from other threads (watchdog evaluations, the dummy
    // thread). The most derived destructor calls it first; the base destructor again.
    void stopAudioSide();

private:
    void queuesStateChanged (AudioThreadWatchdog::State state);
    void processStateChanged (AudioThreadWatchdog::State state);

    PerThreadQueues& queues;
    ThreadRegistration registration;
    std::atomic<bool> queuesAlive { false };
    std::unique_ptr<AudioThreadWatchdogRunner> watchdogRunner;
    std::unique_ptr<AudioThreadWatchdog> processWatchdog;
    std::unique_ptr<AudioThreadWatchdog> queuesWatchdog;
    std::unique_ptr<AudioProcessGate> gate;
    std::unique_ptr<DummyAudioThread> dummyThread;
};

// The wrapper's audio-thread object: its block work runs the audio locking queue and announces the block.
class PluginWrapperAudioThread final : public AudioThread
{
public:
    explicit PluginWrapperAudioThread (PerThreadQueues& queues,
                                       const MillisecondClock& clock = MillisecondClock::system());
    ~PluginWrapperAudioThread() override;

    void runAudioQueue (int numSamples) override;
    void process (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer) override;
    void beforeBlock() override {}
};
