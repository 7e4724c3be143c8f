#pragma once

#include "ui/model/PluginWrapper.h"
#include "ui/widgets/PresetMenus.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The programs the editor's preset bar lists: read through the editor's plug-in wrapper when it has one,
// else straight from the processor, and grouped when the processor keeps its presets in groups.
// Message thread only.
class EditorProgramList final : public ProgramListSource
{
public:
    EditorProgramList (juce::AudioProcessor& processor, const PluginWrapper* wrapper);

    bool hasInstance() const override;
    int getNumPrograms() const override;
    int getCurrentProgram() const override;
    juce::String getProgramName (int index) const override;
    const GroupedPresetList* getGroupedPresets() const override { return groups; }

private:
    juce::AudioProcessor& processor;
    const PluginWrapper* wrapper;
    const GroupedPresetList* groups;
};
