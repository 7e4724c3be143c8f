#pragma once

#include "platform/StatusResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A preset file: an XML document naming the plug-in it belongs to and carrying the host state chunk.
struct PluginStateFile
{
    juce::String fileVersion;
    juce::String date;
    juce::PluginDescription description;
    juce::MemoryBlock state;
};

// The largest state a preset file may carry; anything claiming more is refused before decoding.
inline constexpr std::size_t kMaxPresetStateBytes = 1 << 20;

// Writes the file through a sibling temporary file that replaces the old one only once it is
// complete, so a failed save keeps the old file.
StatusResult savePluginStateFile (const juce::File& file, const juce::MemoryBlock& state,
                                  const juce::PluginDescription& description, const juce::String& presetName);

bool readPluginStateFile (PluginStateFile& record, const juce::File& file, bool readState);

bool isPluginStateFileFor (const juce::File& file, const juce::PluginDescription& description);

// Applies the file's state to the processor when the file belongs to it.
bool loadPluginStateFile (const juce::File& file, juce::AudioPluginInstance* processor);

// Decoders for the two state encodings, with the size checks above.
bool decodeCountedBase64 (const juce::String& text, juce::MemoryBlock& destination);
bool decodeStandardBase64 (const juce::String& text, juce::MemoryBlock& destination);

// The preset name a file gives: its name from the last '-' on.
juce::String presetNameFromFile (const juce::File& file);
