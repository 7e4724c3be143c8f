#pragma once

#include "runtime/LockingPolicies.h"
#include "runtime/Signal.h"

#include <vector>

namespace juce
{
class Component;
} // namespace juce

// A processor that may offer a note-map editor. The editor shows its "Note Mapping..." item only when
// the flag is set; this product sets it never.
class MidiNoteMapOwner
{
public:
    virtual ~MidiNoteMapOwner() = default;

    virtual juce::Component* createNoteMapEditor() { return nullptr; }
    virtual void noteMapChanged() {}

    bool isNoteMapAvailable() const noexcept { return noteMapAvailable; }

protected:
    bool noteMapAvailable = false;
    std::vector<int> noteMap;
};

// A processor that may learn MIDI controllers; nothing in this product turns learning on.
class MidiLearnSource
{
public:
    bool isLearning() const noexcept { return learnMode; }

    Signal<void, LockingPolicies::RecursiveMutexLocking> learned;

protected:
    bool learnMode = false;
};
