/*
 * Spreads calls over a fixed set of engines: archives and owner settings go to each of them,
 * parameter and control writes only to the chosen one. makePatchResident returns the slot index
 * that chooseSoundingSlot takes.
 */
#include "shell/ResidentEngines.h"

#include "engine/core/Morrow.h"

ResidentEngines::ResidentEngines (MorrowOwner* owner)
{
    for (auto& bridge : bridges)
    {
        bridge = std::make_unique<MorrowEngineBridge> (owner);
        bridge->getEngine().shareRandomSource (random);
    }
}

bool ResidentEngines::loadArchive (const juce::File& archive)
{
    bool loaded = true;
    // The load stands before the && so that later engines still load after one has failed.
    for (auto& bridge : bridges)
        loaded = bridge->loadArchive (archive) && loaded;
    return loaded;
}

// All slots are searched for the name before an empty one is filled; otherwise a patch already in
// slot 1 would be loaded again into an empty slot 0. A resident patch is never replaced: with both
// slots taken the result is -1.
int ResidentEngines::makePatchResident (const juce::String& name)
{
    if (name.isEmpty() || ! mayRebuildEngineHere())
        return -1;
    for (int i = 0; i < slotCount; ++i)
        if (slot (i).getCurrentPatchName() == name)
            return i;
    for (int i = 0; i < slotCount; ++i)
        if (slot (i).getCurrentPatchName().isEmpty())
            return slot (i).loadPatchByName (name) ? i : -1;
    return -1;
}

void ResidentEngines::chooseSoundingSlot (int index) noexcept
{
    // A failed makePatchResident gives -1, which leaves the previous choice in place.
    if (index >= 0 && index < slotCount)
        chosen.store (index, std::memory_order_release);
}

bool ResidentEngines::mayRebuildEngineHere() const
{
    for (const auto& bridge : bridges)
        if (! bridge->mayRebuildEngineHere())
            return false;
    return true;
}

void ResidentEngines::setParameter (int part, int id, float value)
{
    slot (chosenSlot()).setParameter (part, id, value);
}

void ResidentEngines::setControl (int id, float value)
{
    slot (chosenSlot()).setControl (id, value);
}

void ResidentEngines::setOverrideProgramType (int type)
{
    for (auto& bridge : bridges)
        bridge->setOverrideProgramType (type);
}

void ResidentEngines::setReleaseHeadroom (int voices)
{
    for (auto& bridge : bridges)
        bridge->setReleaseHeadroom (voices);
}
