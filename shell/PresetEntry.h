#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One program of the host's program list: a preset file and where it is shown.
struct PresetEntry
{
    juce::String name; // file name without extension
    juce::String path; // full path of the file
    juce::String group;
    juce::String subgroup;

    bool operator== (const PresetEntry&) const = default;
};

// A preset name "NNN-group-subgroup-name" cut into its three shown parts.
struct PresetNameParts
{
    juce::String first, second, last;
};

PresetNameParts splitPresetName (const juce::String& name);

// The preset files (".mrl") of a folder and its subfolders, "._" files skipped, sorted by name
// (code-point order). Links are followed, but each real file is listed once and a link loop is
// never followed round. Factory entries take group and subgroup from the name, user entries are
// grouped under "User".
enum class PresetSource
{
    factory,
    user
};
std::vector<PresetEntry> scanPresetFolder (const juce::File& folder, PresetSource source);

// Factory folders are scanned once per process; later requests copy the first scan. A folder that
// does not exist yields nothing and is not remembered.
std::vector<PresetEntry> factoryPresetsOf (const juce::File& folder);
