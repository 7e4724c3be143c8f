#pragma once

#include "engine/HousekeepingListener.h"

#include <cstdint>

// What the engine asks of the processor that owns it: the host's voice-management listener, the
// notification after a quick-edit control was applied, and the host's pitch-bend range. Every operation
// has a neutral default, so an engine without an owner (tests, tools) works as if no listener were set.
class MorrowOwner : public HousekeepingListener
{
public:
    virtual ~MorrowOwner() = default;

    // Voice management (audio thread). mayStartVoice answers true when no listener is set.
    virtual bool hasVoiceListener() const { return false; }
    virtual bool mayStartVoice (int /*cost*/) { return true; }
    virtual void voiceStarted (int /*cost*/) {}
    virtual void voiceEnded (int /*cost*/) {}
    virtual void allVoicesEnded() {}

    // A quick-edit control (or the mod wheel's effect parameter) was applied: id, value.
    virtual void controlChanged (int /*id*/, float /*value*/) {}

    // The host's bend range in semitones, used instead of the patch's when usesHostBendRange is true.
    virtual bool usesHostBendRange() const { return false; }
    virtual int getBendRangeUp() const { return 2; }
    virtual int getBendRangeDown() const { return 2; }

    // The engine queued work for its tick (processPendingUnloads). Any thread: never blocks.
    void housekeepingDue() noexcept override {}
};
