#pragma once

#include "runtime/AudioThreadWatchdog.h"
#include "runtime/PerThreadQueues.h"

#include <juce_core/juce_core.h>

class AudioProcessGate;

// Drives the audio side while the host sends no blocks: started when the Process watchdog reports a stall,
// stopped when it reports blocks again. Each pass runs the audio-side queue under the queues' audio lock,
// then sleeps 1 ms.
class DummyAudioThread final : public juce::Thread, public TypedSignalListener<void>
{
public:
    static constexpr const char* threadName = "Audio Processing (Offline)";
    static constexpr int nominalSamples = 44;

    DummyAudioThread (AudioProcessGate& gate, PerThreadQueues& queues, AudioThreadWatchdog& processWatchdog);
    ~DummyAudioThread() override;

    // True exactly while the calling thread is inside a dummy pass (it then holds the audio side).
    static bool isInDummyAudioPass() noexcept;

    // The priority it runs at; asked on the thread itself.
    using juce::Thread::getPriority;

private:
    void processStateChanged (AudioThreadWatchdog::State state);
    void stopAndJoin();
    void run() override;

    AudioProcessGate& gate;
    PerThreadQueues& queues;
    AudioThreadWatchdog& processWatchdog;
    ThreadRegistration registration;
};
