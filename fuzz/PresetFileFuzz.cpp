// Preset files: any file contents read without a crash; a file that reads gives a state no larger than a
// preset may carry. The document parser and both state decoders are driven with the same bytes.

#include "fuzz/FuzzEntry.h"
#include "shell/PluginStateFile.h"

#include <unistd.h>

#include <cstring>

namespace
{
const juce::File& scratchFile()
{
    static const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                       .getChildFile ("vantor-preset-fuzz-" + juce::String ((int) getpid()) + ".mrl");
    return file;
}

juce::PluginDescription description()
{
    juce::PluginDescription d;
    d.name = "Vantor";
    d.manufacturerName = "Corvane";
    d.pluginFormatName = "VST3";
    d.uniqueId = 0x56616e74;
    d.version = "1.1.0";
    d.isInstrument = true;
    return d;
}

FuzzInput savedFile (const juce::MemoryBlock& state, const juce::String& name)
{
    if (! savePluginStateFile (scratchFile(), state, description(), name).ok())
        fuzzFailure ("cannot write a seed preset");
    juce::MemoryBlock bytes;
    scratchFile().loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    return FuzzInput (data, data + bytes.getSize());
}
} // namespace

std::vector<FuzzInput> fuzzSeeds()
{
    juce::MemoryBlock small ("KWTZ\0\0\0\0state", 13);
    juce::MemoryBlock large (4096);
    for (size_t i = 0; i < large.getSize(); ++i)
        large[i] = (char) (i * 7);
    // And the shortest text that once made the parser go round for ever: a processing instruction
    // inside an element, followed by text.
    const char* endless = "<p><?"
                          "?>n"; // split: "??>" would read as a trigraph
    return { savedFile (small, "Small"), savedFile (large, "Large"), savedFile ({}, "Empty"),
             FuzzInput (endless, endless + std::strlen (endless)) };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) kMaxPresetFileBytes)
        return 0;
    // The text as the plug-in reads a file: bytes that are not UTF-8 are taken as single-byte
    // characters, so the decoders below are always handed valid text (as they are in the plug-in).
    const auto text = juce::String::createStringFromData (data, (int) size);
    parsePresetDocument (text);
    juce::MemoryBlock decoded;
    if (decodeCountedBase64 (text, decoded) && decoded.getSize() > kMaxPresetStateBytes)
        fuzzFailure ("a counted encoding decoded beyond the preset size cap");
    if (decodeStandardBase64 (text, decoded) && decoded.getSize() > kMaxPresetStateBytes)
        fuzzFailure ("a standard encoding decoded beyond the preset size cap");

    if (! scratchFile().replaceWithData (data, size))
        fuzzFailure ("cannot write the scratch file");
    PluginStateFile record;
    if (readPluginStateFile (record, scratchFile(), true) && record.state.getSize() > kMaxPresetStateBytes)
        fuzzFailure ("a preset file gave a state beyond the size cap");
    isPluginStateFileFor (scratchFile(), description());
    return 0;
}
