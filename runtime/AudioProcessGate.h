#pragma once

#include "runtime/AudioProcessCallable.h"
#include "runtime/AudioSection.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

class AudioThread;

// Lets a host block or a dummy pass into the audio side without ever blocking: both only try the audio
// section (an atomic flag, no mutex), and a busy section skips the pass. While the dummy thread drives the audio side, host
// blocks are cleared instead.
class AudioProcessGate
{
public:
    explicit AudioProcessGate (AudioThread& audioThread) noexcept : audioThread (audioThread) {}

    // Host block: the audio-thread object's block work when the section can be entered at once; in dummy
    // mode the block's channels are cleared (once) instead.
    void process (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer);

    // Dummy pass: runs the audio-side queue and announces the pass when the section can be entered at once.
    void runLocked (int numSamples);

    void setDummyDriving (bool dummyDrives) noexcept { mode.exchange (dummyDrives ? 1 : 0, std::memory_order_acq_rel); }
    bool isDummyDriving() const noexcept { return mode.load (std::memory_order_acquire) == 1; }

    AudioSection& getSection() noexcept { return section; }

private:
    AudioThread& audioThread;
    std::atomic<std::int32_t> mode { 0 };
    AudioSection section;
};
