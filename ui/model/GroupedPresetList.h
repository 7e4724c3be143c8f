#pragma once

#include <juce_core/juce_core.h>

// A plug-in's presets shown in groups: each preset's group, subgroup (either may be empty) and shown name.
// The processor that keeps its presets so implements it; the editor's preset bar reads it.
class GroupedPresetList
{
public:
    virtual ~GroupedPresetList() = default;
    virtual juce::String getPresetGroupName (int index) const = 0;
    virtual juce::String getPresetSubgroupName (int index) const = 0;
    virtual juce::String getPresetDisplayName (int index) const = 0;
};
