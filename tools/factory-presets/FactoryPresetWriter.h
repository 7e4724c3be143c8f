#pragma once

#include "platform/StatusResult.h"
#include "shell/VantorProcessor.h"
#include "tools/factory-presets/FactoryPresetTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Turns factory presets into preset files exactly as the plug-in's own preset save writes them: a
// fresh instance of the instrument (no content, no presets) takes the preset's values, and its state
// chunk and description go through the plug-in's preset file writer. Needs JUCE's message manager.
namespace FactoryPresetWriter
{
// An instance with its defaults: no content archive and no preset folders, so nothing but the
// parameter table decides its values.
std::unique_ptr<VantorProcessor> freshInstance();

// The state chunk of a fresh instance set to the preset, with the values as a load of it leaves them;
// or nothing (with the reason in `error`) when the preset names a parameter the instrument lacks, names
// one twice or gives a value outside 0..1.
std::optional<juce::MemoryBlock> stateOf (const FactoryPreset& preset, juce::String& error);

// The description preset files of the instrument carry.
juce::PluginDescription description();

// Writes one preset as "<folder>/<file name>.mrl".
StatusResult write (const FactoryPreset& preset, const juce::File& folder);

// Writes the whole set into `folder`, which afterwards holds exactly the set: the files are written
// into a sibling folder that then replaces it, so a failed run leaves no half set behind.
StatusResult writeAll (const juce::File& folder);
} // namespace FactoryPresetWriter
