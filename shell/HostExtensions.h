#pragma once

#include "shell/PluginExtensions.h"

#include <atomic>

// The extended interfaces a host of the sibling brand reaches by casting the instance, gathered in one object
// that the processor is: parameter groups, loading progress, voice management and MIDI control (which the
// processor answers) and the pitch-bend range (kept here). The host may set the range from any thread; the
// engine reads it on the audio thread.
class PluginHostExtensions : public AudioPluginInstanceExtendedParameters,
                             public AudioPluginInstanceExtendedProgressFeedback,
                             public VoiceManageable,
                             public AudioPluginInstanceExtendedMidiControl,
                             public AudioPluginInstanceExtendedBendRange
{
public:
    static constexpr int kDefaultBendRange = 2;

    void setBendRangeUp (int semitones) override { bendRangeUp.store (semitones, std::memory_order_relaxed); }
    void setBendRangeDown (int semitones) override { bendRangeDown.store (semitones, std::memory_order_relaxed); }
    void setUseHostBendRange (bool useHost) override { useHostBendRange.store (useHost, std::memory_order_relaxed); }

    int bendRangeUpSemitones() const noexcept { return bendRangeUp.load (std::memory_order_relaxed); }
    int bendRangeDownSemitones() const noexcept { return bendRangeDown.load (std::memory_order_relaxed); }
    bool followsHostBendRange() const noexcept { return useHostBendRange.load (std::memory_order_relaxed); }

private:
    std::atomic<int> bendRangeUp { kDefaultBendRange };
    std::atomic<int> bendRangeDown { kDefaultBendRange };
    std::atomic<bool> useHostBendRange { false };
};
