// The host's program list follows the presets folder while the instance lives: a preset saved from the built
// plug-in's editor (worked with real X events in a host's window, under a fresh home folder) is in the same
// instance's list at once, a preset file that is gone leaves it when the editor finds it missing, the program the
// host holds stays on its preset, and a program chosen by its index afterwards is the preset listed there.
#include "tests/host/EditorInHostWindow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using namespace vantor::test;

namespace
{
// A parameter the saved preset holds at a value no factory program has at that index.
constexpr int markedParameter = 69;
constexpr float markedValue = 0.3f;

class ProgramListInHostWindow : public EditorInHostWindow
{
protected:
    void TearDown() override
    {
        EditorInHostWindow::TearDown();
        plugin.reset();
    }

    // Runs the host's loop until the host's program count is `count` (at most ten seconds).
    bool runUntilProgramCount (int count)
    {
        return runUntil ([this, count] { return plugin->numPrograms() == count; });
    }

    juce::Point<int> inEditor (int x, int y) const { return host->toScreen ({ x, y }); }

    // Save Preset... from the editor's main menu, the name typed into the dialog's name field, Return.
    void savePresetFromEditor (const juce::String& name)
    {
        ASSERT_TRUE (openSaveDialog()) << "the Save dialog opened";
        host->type (name);
        host->key (XK_Return);
    }

    // The preset bar's "next" arrow: the lower half of the 18 px button at the bar's left end.
    juce::Point<int> nextPresetButton() const
    {
        const auto barX = std::max ((editorBounds.width - 300) / 2, 35);
        return inEditor (barX + 9, 3 + 23);
    }

    std::vector<float> instrumentValues()
    {
        std::vector<float> values;
        for (int i = 0; i < instrumentParameterCount; ++i)
            values.push_back (plugin->parameterValue (i));
        return values;
    }

    // The program the processor itself holds, as its state chunk names it ("KWTZ", then the index): a VST3 host
    // hears of a program the processor chose in a process call only later, so its own view may lag.
    int programInState()
    {
        const auto chunk = plugin->stateChunk();
        if (chunk.getSize() < 8 || std::memcmp (chunk.getData(), "KWTZ", 4) != 0)
            return -1;
        return (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);
    }

    std::vector<juce::String> programNames()
    {
        std::vector<juce::String> names;
        for (int i = 0; i < plugin->numPrograms(); ++i)
            names.push_back (plugin->programName (i));
        return names;
    }
};
} // namespace

TEST_P (ProgramListInHostWindow, SavedAndVanishedPresetsFollowTheHostsProgramList)
{
    const auto factoryNames = programNames();
    const int factoryCount = (int) factoryNames.size();
    ASSERT_GT (factoryCount, 4);

    // The host holds program 3, edited: the saved preset has those values.
    plugin->selectProgram (3);
    plugin->setParameterValue (markedParameter, markedValue);
    run (200);
    const auto savedValues = instrumentValues();
    ASSERT_NEAR (savedValues[markedParameter], markedValue, 0.03f);

    savePresetFromEditor ("warm pad"); // the host window types lower-case letters
    ASSERT_TRUE (runUntilProgramCount (factoryCount + 1)) << "the saved preset is in the host's list at once";
    const auto saved = home.path().findChildFiles (juce::File::findFiles, true, "warm pad.mrl");
    ASSERT_EQ (saved.size(), 1) << "the editor saved one preset file";
    auto expectedNames = factoryNames;
    expectedNames.push_back ("User - warm pad");
    // The program the host holds is still program 3 under its own name: saving copies it, no name twice, none lost.
    EXPECT_EQ (programNames(), expectedNames);
    EXPECT_EQ (plugin->currentProgram(), 3) << "the host's program stays on its preset";
    EXPECT_EQ (programInState(), 3);

    // Chosen by index, the new program is the saved preset; the programs before it are what they were.
    plugin->selectProgram (0);
    EXPECT_TRUE (runUntil ([&] { return programInState() == 0 && instrumentValues() != savedValues; }))
        << "program 0 is not the saved preset";
    EXPECT_EQ (programNames(), expectedNames) << "the same list once the host holds another program";
    plugin->selectProgram (factoryCount);
    EXPECT_TRUE (runUntil ([&] { return programInState() == factoryCount && instrumentValues() == savedValues; }));
    EXPECT_EQ (plugin->currentProgram(), factoryCount);
    EXPECT_EQ (programInState(), factoryCount) << "the host's value names the same program in the audio";
    EXPECT_EQ (instrumentValues(), savedValues) << "program " << factoryCount << " is the saved preset";

    // The file goes; the editor finds it missing when its "next" arrow reaches it from the last factory program,
    // and the host's list loses it at once.
    plugin->selectProgram (factoryCount - 1);
    ASSERT_TRUE (runUntil ([&] { return programInState() == factoryCount - 1 && instrumentValues() != savedValues; }));
    const auto lastFactoryValues = instrumentValues();
    ASSERT_TRUE (saved.getFirst().deleteFile());
    host->click (nextPresetButton());
    EXPECT_TRUE (runUntilProgramCount (factoryCount)) << "the gone preset leaves the host's list";
    EXPECT_EQ (programNames(), factoryNames);
    EXPECT_EQ (plugin->currentProgram(), factoryCount - 1);
    EXPECT_EQ (programInState(), factoryCount - 1);
    EXPECT_EQ (instrumentValues(), lastFactoryValues) << "the missing preset changed nothing";
    host->key (XK_Return); // the editor's "Load Error" box
    run (200);

    plugin->selectProgram (2);
    EXPECT_TRUE (runUntil ([&] { return plugin->currentProgram() == 2 && programInState() == 2; }));
    EXPECT_EQ (plugin->currentProgram(), 2);
    EXPECT_EQ (programInState(), 2);
    EXPECT_EQ (plugin->programName (2), factoryNames[2]);
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (ProgramListInHostWindow);
