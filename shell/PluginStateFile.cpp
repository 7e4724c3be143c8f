/*
 * Saves and loads preset files: XML holding a version, a plug-in description, a preset name and
 * the state as base64 text. Saving writes the whole document beside the target and then renames it
 * into place. Reading narrows step by step, from capped text through the markup check and the
 * parser to the description, and decodes the state only on request. The functions that take a
 * description add a match against the one in the file.
 */
#include "shell/PluginStateFile.h"

#include <cstdio>
#include <limits>

namespace
{
constexpr int kWriteBufferSize = 32768;

std::unique_ptr<juce::XmlElement> buildDocument (const juce::MemoryBlock& state,
                                                 const juce::PluginDescription& description,
                                                 const juce::String& presetName)
{
    auto root = std::make_unique<juce::XmlElement> ("pluginstate");

    auto* version = root->createNewChildElement ("version");
    version->setAttribute ("file", 1);
    version->setAttribute ("date", juce::Time::getCurrentTime().formatted ("%Y-%m-%d-%H-%M"));

    // The parent element takes ownership of the child, hence the release().
    root->addChildElement (description.createXml().release());
    root->createNewChildElement ("preset")->addTextElement (presetName);
    // JUCE's own encoding: the byte count, a dot, then characters of an alphabet that differs from
    // standard base64. decodeCountedBase64 is its reader.
    root->createNewChildElement ("state")->addTextElement (state.toBase64Encoding());
    return root;
}
} // namespace

StatusResult savePluginStateFile (const juce::File& file, const juce::MemoryBlock& state,
                                  const juce::PluginDescription& description, const juce::String& presetName)
{
    const auto failed = [] { return StatusResult::failure ("File access failed"); };

    if (file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return failed();

    // A sibling shares the target's directory, as rename() cannot move a file across file systems.
    // "Lead.xml" is written as ".Lead.xml.saving".
    const auto temporary = file.getSiblingFile ("." + file.getFileName() + ".saving");
    {
        juce::FileOutputStream stream (temporary, kWriteBufferSize);
        // JUCE opens an existing file at its end, so a leftover of an interrupted save must be
        // emptied first.
        if (! stream.openedOk() || ! stream.setPosition (0) || ! stream.truncate().wasOk())
            return failed();

        buildDocument (state, description, presetName)->writeTo (stream);
        // Buffered bytes may fail only when they reach the disk, so the status is read after the
        // flush. The stream then closes with this scope, before the rename.
        stream.flush();
        if (stream.getStatus().failed())
        {
            temporary.deleteFile();
            return failed();
        }
    }

    // rename() replaces the old file in one step: there is never a moment without a complete file.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return failed();
    }
    return StatusResult::success();
}

bool decodeCountedBase64 (const juce::String& text, juce::MemoryBlock& destination)
{
    const auto dot = text.indexOfChar ('.');
    if (dot <= 0)
        return false;

    const auto countText = text.substring (0, dot).trim();
    // Nine digits at most keep the count under a billion, so the conversion cannot overflow.
    if (countText.isEmpty() || ! countText.containsOnly ("0123456789") || countText.length() > 9)
        return false;

    const auto count = (std::size_t) countText.getLargeIntValue();
    const auto characters = (std::size_t) (text.length() - dot - 1);
    // Each character carries six bits, so the text must be long enough for its count: six
    // characters can back 4 bytes, five only 3. This comes before decoding because
    // fromBase64Encoding sizes the block from the count.
    if (count > kMaxPresetStateBytes || count > characters * 6 / 8)
        return false;

    return destination.fromBase64Encoding (text);
}

bool decodeStandardBase64 (const juce::String& text, juce::MemoryBlock& destination)
{
    const auto trimmed = text.trim();
    // The estimate counts padding as data, hence the slack of 3: a state of exactly 1048576 bytes
    // takes 1398104 characters, estimated at 1048578.
    if ((std::size_t) trimmed.length() / 4 * 3 > kMaxPresetStateBytes + 3)
        return false;

    // The stream replaces the block's content and trims the block to the bytes written when it is
    // destroyed on return.
    juce::MemoryOutputStream out (destination, false);
    return juce::Base64::convertFromBase64 (out, trimmed);
}

std::optional<juce::String> readPresetFileText (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > kMaxPresetFileBytes)
        return std::nullopt;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return std::nullopt;

    // The file may have grown since its size was asked: read one byte past the cap at most.
    juce::MemoryBlock bytes;
    const auto read = stream.readIntoMemoryBlock (bytes, kMaxPresetFileBytes + 1);
    if ((juce::int64) read > kMaxPresetFileBytes || stream.getStatus().failed())
        return std::nullopt;

    return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
}

std::unique_ptr<juce::XmlElement> parsePresetDocument (const juce::String& text)
{
    return isReadablePresetMarkup (text) ? juce::XmlDocument::parse (text) : nullptr;
}

bool readPluginStateFile (PluginStateFile& record, const juce::File& file, bool readState)
{
    const auto text = readPresetFileText (file);
    if (! text)
        return false;

    const auto document = parsePresetDocument (*text);
    if (document == nullptr)
        return false;

    const auto* version = document->getChildByName ("version");
    const auto* plugin = document->getChildByName ("PLUGIN");
    if (version == nullptr || plugin == nullptr)
        return false;

    // The record is filled as reading goes on, so a false result can leave it partly changed; its
    // state is replaced only after a successful decode.
    record.fileVersion = version->getStringAttribute ("file");
    record.date = version->getStringAttribute ("date");
    if (! record.description.loadFromXml (*plugin))
        return false;

    if (! readState)
        return true;

    juce::MemoryBlock state;
    bool decoded = false;
    // "state" wins when both elements exist, and a failed decode of it does not fall back to
    // "state64". With neither, the read fails.
    if (const auto* counted = document->getChildByName ("state"))
        decoded = decodeCountedBase64 (counted->getAllSubText(), state);
    else if (const auto* standard = document->getChildByName ("state64"))
        decoded = decodeStandardBase64 (standard->getAllSubText(), state);

    if (decoded)
        record.state = std::move (state);
    return decoded;
}

bool isPluginStateFileFor (const juce::File& file, const juce::PluginDescription& description)
{
    PluginStateFile record;
    return readPluginStateFile (record, file, false) && record.description.isDuplicateOf (description);
}

juce::String presetNameFromFile (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    // "Bass-Warm Pad" gives "Warm Pad", and "A-B-C" gives "C".
    return name.containsChar ('-') ? name.fromLastOccurrenceOf ("-", false, false) : name;
}

PresetFileState readPresetFileFor (const juce::File& file, const juce::PluginDescription& description)
{
    // Starts as unreadable, which the first early return relies on.
    PresetFileState read;
    PluginStateFile record;
    if (! readPluginStateFile (record, file, true)
        || record.state.getSize() > (std::size_t) std::numeric_limits<int>::max())
        return read;
    if (! record.description.isDuplicateOf (description))
    {
        read.status = PresetFileStatus::otherPlugin;
        return read;
    }
    read.status = PresetFileStatus::ready;
    read.state = std::move (record.state);
    // The name comes from the file's name, not from the "preset" element, so renaming a file
    // renames its preset.
    read.presetName = presetNameFromFile (file);
    return read;
}
