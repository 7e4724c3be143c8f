// Preset files that once hung the host, in the user preset folder of a fresh home folder: selecting them as
// programs (VST2 effSetProgram, VST3 program change) returns, refuses them (no value changes), and leaves a
// working instance.

#include "tests/host/HostedPluginFixture.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <vector>

namespace vantor::test
{
namespace
{
using HostilePresetHostTest = BuiltPluginTest;

// A processing instruction inside an element, followed by text: JUCE's XML parser went round for ever.
const char* const endlessPresets[] = { "<p><?"
                                       "?>n",
                                       "<p><?x?>n</p>" }; // "??>" split: no trigraph

TEST_P (HostilePresetHostTest, SelectingAPresetTheParserCouldNotFinishReturnsAndChangesNothing)
{
    plugin.reset();
    TempFolder home;
    // The user preset folder in the documents folder of that home.
    const auto folder = home.file ("Documents/QRX/Plugin Presets/Instruments/Halden Music Technology - QRX - Vantor");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    char fileLetter = 'A';
    for (const auto* text : endlessPresets)
        ASSERT_TRUE (folder.getChildFile (juce::String::charToString (fileLetter++) + ".mrl").replaceWithText (text));

    const ScopedEnvironmentVariable homeVariable ("HOME", home.path().getFullPathName().toStdString());
    plugin = loadBuiltPlugin (GetParam()); // program 0 is selected while the instance is built
    ASSERT_NE (plugin, nullptr);
    // The two user files are listed after the factory set, under "User".
    std::vector<int> hostile;
    for (int i = 0; i < plugin->numPrograms(); ++i)
        if (const auto name = plugin->programName (i); name.endsWith (" - A") || name.endsWith (" - B"))
            hostile.push_back (i);
    ASSERT_EQ (hostile.size(), 2u) << "both files are listed as programs";
    const auto values = [this]
    {
        std::vector<float> v;
        for (int i = 0; i < instrumentParameterCount; ++i)
            v.push_back (plugin->parameterValue (i));
        return v;
    };
    // The program the processor holds, from its state (its magic, then its program number): a VST3 host's own
    // view of the current program follows the plug-in's notices on the plug-in's message thread, and reads as 0
    // while it takes the program names anew.
    const auto heldProgram = [this]
    {
        const auto chunk = plugin->stateChunk();
        return chunk.getSize() < 8
                   ? -1
                   : (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);
    };
    // A factory program first: a refused selection keeps it as the current program.
    const int current = hostile[0] > 1 ? 1 : 0;
    plugin->selectProgram (current);
    ASSERT_EQ (heldProgram(), current);
    const auto before = values();

    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer noMidi;
    plugin->prepare (48000.0, 64, false);
    for (int round = 0; round < 40; ++round)
    {
        const int program = hostile[(size_t) round % 2];
        plugin->selectProgram (program);
        EXPECT_EQ (values(), before) << "program " << program << " changed parameter values";
        EXPECT_EQ (heldProgram(), current) << "after selecting program " << program;
        // The host's blocks go on between selections (a VST3 host hands its program value to the processor).
        block.clear();
        plugin->process (block, noMidi);
        EXPECT_EQ (heldProgram(), current) << "a block after selecting program " << program;
    }
    plugin->release();

    // Still plays.
    plugin->prepare (48000.0, 256, true);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    plugin->process (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    plugin->release();
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (HostilePresetHostTest);
} // namespace
} // namespace vantor::test
