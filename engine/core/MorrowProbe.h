#pragma once

#include "engine/core/Morrow.h"

// A read-only view of the engine's inner state for tests, benchmarks, tools and the control table: what
// the engine decided (program type, parts in use, voices, held keys, controller map, LFOs), never a way to
// change it. The audio-side views hold on the thread that renders, or between blocks.
class MorrowProbe
{
public:
    explicit MorrowProbe (const Morrow& e) noexcept : engine (e) {}

    const MorrowSharedState& sharedState() const noexcept { return engine.shared; }
    int programType() const noexcept { return engine.program.type.load (std::memory_order_relaxed); }
    int partsInUse() const noexcept { return engine.program.partsInUse.load (std::memory_order_relaxed); }
    int contentGate() const noexcept { return engine.contentHandOff.gateWord().load (std::memory_order_relaxed); }
    float masterLevelTarget() const noexcept { return engine.globalParams.masterTarget(); }
    float sampleRate() const noexcept { return engine.timing.sampleRate(); }
    double tempo() const noexcept { return engine.timing.tempo.load (std::memory_order_relaxed); }
    int preparedBlockSize() const noexcept { return engine.preparedBlockSize; }
    int transpose() const noexcept { return engine.globalParams.transpose(); }
    int polyphony() const noexcept { return engine.allocator.polyphony(); }
    int activeVoiceCount() const noexcept { return engine.allocator.activeCount(); }
    // The voice in slot `index` (clamped to the slots).
    const MorrowVoice& voice (int index) const noexcept;
    // The voice of the active list's entry, -1 past its end.
    int activeVoiceIndex (int position) const noexcept { return engine.allocator.voiceIndexAt (position); }
    int activeVoiceKeyState (int position) const noexcept { return engine.allocator.keyStateAt (position); }
    // The slot of an active entry (0 <= position < activeVoiceCount()): its part, key, key state and octave.
    const VoiceSlot& activeSlot (int position) const noexcept { return *engine.allocator.slotAt (position); }
    // Whether the sustain pedal holds a key that is no longer down.
    bool keyHeldByPedal (int key) const noexcept { return engine.notes.router().isHeldByPedal (key); }
    int heldKeyCount() const noexcept { return engine.notes.router().count(); }
    float bendSemitones() const noexcept { return engine.controllers.bendSemitones; }
    const MorrowLfo& globalLfo (int lfo) const noexcept { return engine.globalLfos.lfoState (lfo); }
    std::int16_t keyScaling (int key) const noexcept { return engine.globalParams.keyScaling (key); }
    std::int16_t velocityScaling (int velocity) const noexcept
    {
        return engine.globalParams.velocityScaling (velocity);
    }
    int controllerMapEntry (int controller) const noexcept
    {
        return engine.notes.router().controllerEntry (controller);
    }
    // The key under which a later timed event replaces this one in a full ring, -1 for none.
    int timedEventKey (const TimedEventRing::Event& event) const noexcept { return engine.timedEventKey (event); }
    const Arpeggiator& arpeggiator() const noexcept { return engine.arpeggiator; }
    const ControlTable& controlTable() const noexcept { return engine.controls.table(); }
    int controlCount() const noexcept { return engine.controls.table().rowCount(); }

private:
    const Morrow& engine;
};
