/*
 * Forwards the program queries to one of two sources, chosen in each call by whether there is a
 * wrapper; both are borrowed and must outlive the list.
 */
#include "ui/editor/EditorProgramList.h"

// The cast gives null for a processor that has no grouped presets.
EditorProgramList::EditorProgramList (juce::AudioProcessor& p, const PluginWrapper* w)
    : processor (p), wrapper (w), groups (dynamic_cast<const GroupedPresetList*> (&p))
{
}

bool EditorProgramList::hasInstance() const
{
    return wrapper == nullptr || wrapper->hasInstance();
}

int EditorProgramList::getNumPrograms() const
{
    return wrapper != nullptr ? wrapper->getNumPrograms() : processor.getNumPrograms();
}

int EditorProgramList::getCurrentProgram() const
{
    return wrapper != nullptr ? wrapper->getCurrentProgram() : processor.getCurrentProgram();
}

juce::String EditorProgramList::getProgramName (int index) const
{
    return wrapper != nullptr ? wrapper->getProgramName (index) : processor.getProgramName (index);
}
