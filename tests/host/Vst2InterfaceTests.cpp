// The built VST2 module as a host of the VST 2.4 interface sees it: every call it makes to the host carries an
// opcode of that interface, and it describes each parameter (switch, steps, group) when asked.
#include "tests/host/HostedPluginFixture.h"
#include "tests/support/HostWindow.h"
#include "tests/support/MessagePump.h"
#include "tools/vantor-host/Vst2HostCalls.h"

#include <cstring>
#include <string_view>

using namespace vantor::test;
namespace vst2 = vantor::vst2;

namespace
{
// The host's loop for about `milliseconds`: its messages and audio blocks.
void run (vantor::host::HostedPlugin& plugin, int milliseconds)
{
    juce::AudioBuffer<float> block (2, 512);
    const juce::MidiBuffer noMidi;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        pumpMessagesUntil ([] { return false; }, 5);
        plugin.idleEditor();
        block.clear();
        plugin.process (block, noMidi);
    }
}

// The instrument's parameter groups, in index order.
struct ExpectedGroup
{
    const char* name;
    int first, last;
};

constexpr ExpectedGroup expectedGroups[] {
    { "Model", 0, 36 },  { "Chorus", 37, 41 },        { "Tinctor", 42, 48 }, { "EQ", 49, 53 },
    { "Delay", 54, 61 }, { "Spring Reverb", 62, 68 }, { "Global", 69, 70 },
};

const ExpectedGroup* groupOf (int index)
{
    for (const auto& group : expectedGroups)
        if (index >= group.first && index <= group.last)
            return &group;
    return nullptr;
}

template <std::size_t size>
std::string_view textOf (const char (&field)[size])
{
    return { field, ::strnlen (field, size) };
}
} // namespace

// A host hears the plug-in over loading, preparing, a program change of its MIDI input, parameter changes (set
// and typed) and an editor in its window only through the interface's own opcodes, and hears of the program change
// (which it did not choose itself) as a display update.
TEST (Vst2Interface, EveryCallToTheHostIsAnOpcodeOfTheInterface)
{
    auto plugin = loadBuiltPlugin (BuiltFormat::vst2);
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (48000.0, 512, false);
    run (*plugin, 200);

    {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer programChange;
        programChange.addEvent (juce::MidiMessage::programChange (1, 3), 0);
        plugin->process (block, programChange);
    }
    run (*plugin, 400);
    EXPECT_EQ (plugin->currentProgram(), 3);
    const auto afterProgramChange = vantor::host::vst2HostCalls (*plugin);
    ASSERT_TRUE (afterProgramChange.has_value());
    EXPECT_GT (afterProgramChange->displayUpdates, 0) << "the program change is announced as a display update";

    plugin->setParameterValue (0, 0.0f);
    EXPECT_TRUE (plugin->setParameterFromText (30, "Frmt +3"));
    run (*plugin, 300);

    HostWindow window (1280, 700);
    ASSERT_TRUE (window.isOpen());
    EXPECT_FALSE (plugin->openEditor (window.handle()).isEmpty());
    run (*plugin, 500);
    plugin->closeEditor();
    run (*plugin, 100);

    const auto calls = vantor::host::vst2HostCalls (*plugin);
    ASSERT_TRUE (calls.has_value());
    for (const int opcode : calls->sortedOpcodesSeen)
        EXPECT_LE (opcode, vst2::kLastHostOpcode) << "opcode " << opcode << " is not a host opcode";
    EXPECT_EQ (calls->unhandledOpcodeCalls, 0) << "last such opcode: " << calls->lastUnhandledOpcode;
    EXPECT_TRUE (calls->used (7)) << "the time info (audioMasterGetTime) is asked";
}

// Every row is described: its name as label and short label, its index, its group as category; the two-step rows
// as switches, the stepped rows by their steps of the normalised value, the continuous rows with no step.
TEST (Vst2Interface, ParameterPropertiesOfEveryRow)
{
    auto plugin = loadBuiltPlugin (BuiltFormat::vst2);
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->numParameters(), instrumentParameterCount);

    constexpr auto stepFlags = vst2::kParameterIsSwitch | vst2::kParameterUsesIntegerMinMax
                               | vst2::kParameterUsesIntStep | vst2::kParameterUsesFloatStep;
    int switches = 0;

    for (int index = 0; index < instrumentParameterCount; ++index)
    {
        const auto& expected = expectedParameters[(size_t) index];
        SCOPED_TRACE (expected.name);
        const auto properties = vantor::host::vst2ParameterProperties (*plugin, index);
        ASSERT_TRUE (properties.has_value()) << "the plug-in answers effGetParameterProperties";

        const std::string_view name (expected.name);
        EXPECT_EQ (textOf (properties->label), name);
        EXPECT_EQ (textOf (properties->shortLabel), name.substr (0, vst2::kMaxShortLabelLength - 1));
        EXPECT_NE (properties->flags & vst2::kParameterSupportsDisplayIndex, 0);
        EXPECT_EQ (properties->displayIndex, index);

        if (expected.numSteps == 2)
        {
            ++switches;
            EXPECT_EQ (properties->flags & stepFlags,
                       vst2::kParameterIsSwitch | vst2::kParameterUsesIntegerMinMax | vst2::kParameterUsesIntStep);
            EXPECT_EQ (properties->minInteger, 0);
            EXPECT_EQ (properties->maxInteger, 1);
            EXPECT_EQ (properties->stepInteger, 1);
        }
        else if (expected.numSteps != continuous)
        {
            EXPECT_EQ (properties->flags & stepFlags, vst2::kParameterUsesFloatStep);
            EXPECT_FLOAT_EQ (properties->stepFloat, 1.0f / (float) (expected.numSteps - 1));
            EXPECT_FLOAT_EQ (properties->smallStepFloat, properties->stepFloat);
            EXPECT_GE (properties->largeStepFloat, properties->stepFloat);
            EXPECT_LE (properties->largeStepFloat, 1.0f);
            EXPECT_EQ (properties->minInteger, 0);
            EXPECT_EQ (properties->maxInteger, expected.numSteps - 1);
            EXPECT_EQ (properties->stepInteger, 1);
        }
        else
        {
            EXPECT_EQ (properties->flags & stepFlags, 0);
        }

        const auto* group = groupOf (index);
        ASSERT_NE (group, nullptr);
        EXPECT_NE (properties->flags & vst2::kParameterSupportsDisplayCategory, 0);
        EXPECT_EQ (properties->category, (group - expectedGroups) + 1);
        EXPECT_EQ (properties->numParametersInCategory, group->last - group->first + 1);
        EXPECT_EQ (textOf (properties->categoryLabel), std::string_view (group->name));
        EXPECT_EQ (properties->flags & ~0x3f, 0) << "no flag beyond those the plug-in means";
    }

    EXPECT_EQ (switches, 13); // the sections, the effects, the model and Split/Dual
    EXPECT_FALSE (vantor::host::vst2ParameterProperties (*plugin, instrumentParameterCount).has_value());
}
