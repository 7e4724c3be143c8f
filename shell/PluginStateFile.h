#pragma once

#include "platform/StatusResult.h"
#include "shell/PresetMarkupCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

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

// The largest preset file read: room for the largest state in either encoding and its description.
// A larger file is refused before any of it is read.
inline constexpr juce::int64 kMaxPresetFileBytes = 4 << 20;

// The text of a preset file, or nothing when it is missing, unreadable or larger than the cap.
std::optional<juce::String> readPresetFileText (const juce::File& file);

// The document element of a preset file's text; null when the text is not XML or holds markup the
// parser could not read to its end (isReadablePresetMarkup), so that any text is read or refused in
// bounded time.
std::unique_ptr<juce::XmlElement> parsePresetDocument (const juce::String& text);

// Writes the file through a sibling temporary file that replaces the old one only once it is
// complete, so a failed save keeps the old file.
StatusResult savePluginStateFile (const juce::File& file, const juce::MemoryBlock& state,
                                  const juce::PluginDescription& description, const juce::String& presetName);

bool readPluginStateFile (PluginStateFile& record, const juce::File& file, bool readState);

bool isPluginStateFileFor (const juce::File& file, const juce::PluginDescription& description);

// What reading a preset file for one plug-in found.
enum class PresetFileStatus
{
    ready, // the file belongs to the plug-in and its state was read
    unreadable, // missing, too large, not a preset document, or a state that cannot be decoded
    otherPlugin // a readable preset file of another plug-in
};

// A preset file's state, read for one plug-in: the state and the preset name are there when the status is ready.
struct PresetFileState
{
    PresetFileStatus status = PresetFileStatus::unreadable;
    juce::MemoryBlock state;
    juce::String presetName; // presetNameFromFile
};

// Reads the state a preset file holds for the plug-in described; applying it is the caller's.
PresetFileState readPresetFileFor (const juce::File& file, const juce::PluginDescription& description);

// Decoders for the two state encodings, with the size checks above.
bool decodeCountedBase64 (const juce::String& text, juce::MemoryBlock& destination);
bool decodeStandardBase64 (const juce::String& text, juce::MemoryBlock& destination);

// The preset name a file gives: its name from the last '-' on.
juce::String presetNameFromFile (const juce::File& file);
