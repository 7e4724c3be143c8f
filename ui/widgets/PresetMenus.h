#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plug-in's presets shown in groups: each preset's group, subgroup (either may be empty) and shown name.
class GroupedPresetList
{
public:
    virtual ~GroupedPresetList() = default;
    virtual juce::String getPresetGroupName (int index) const = 0;
    virtual juce::String getPresetSubgroupName (int index) const = 0;
    virtual juce::String getPresetDisplayName (int index) const = 0;
};

// What the preset bar reads of the plug-in: its programs, and its grouped presets when it keeps them so.
// The editor adapts its plug-in wrapper to it.
class ProgramListSource
{
public:
    virtual ~ProgramListSource() = default;
    virtual bool hasInstance() const = 0;
    virtual int getNumPrograms() const = 0;
    virtual int getCurrentProgram() const = 0;
    virtual juce::String getProgramName (int index) const = 0;
    // The grouped presets, or null when the plug-in keeps none.
    virtual const GroupedPresetList* getGroupedPresets() const { return nullptr; }
};

// The programs as a menu: item i + 1 is program i, in its group's and subgroup's sub-menus when the
// plug-in keeps grouped presets, else in one flat list ("<?>" for an empty name). Empty without an instance.
juce::PopupMenu createProgramsMenu (const ProgramListSource& source);

// Adds presets 0 .. count - 1 to `menu` with ids firstItemId + i: each inside the sub-menu of its group
// and, within that, of its subgroup (each made on first use, at the end), keeping their order.
void createGroupedPresetsMenu (juce::PopupMenu& menu, const GroupedPresetList& presets, int count, int firstItemId);

// Refills the preset box: cleared, then (with an instance) the programs menu, the current program
// selected and its name shown; nothing notifies.
void fillPresetComboBox (juce::ComboBox& box, const ProgramListSource& source);
