// The VST2 host against plug-ins that hand back nonsense: it refuses or survives, never crashes.

#include "tools/vantor-host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace vantor::test
{
namespace
{
// Loads deliberately faulty VST2 plug-ins through host::loadHostedPlugin. Those without a usable
// effect must give a null pointer and a message; the one that loads but answers badly must still
// yield bounded text or neutral values and get through a full prepare, process and release cycle.
TEST (MisbehavingVst2Plugin, UnusableEffectsAreRefusedWithAMessage)
{
    for (const char* path :
         { VANTOR_TEST_MISBEHAVING_NO_EFFECT, VANTOR_TEST_MISBEHAVING_BAD_MAGIC, VANTOR_TEST_MISBEHAVING_BAD_COUNTS })
    {
        juce::String error;
        EXPECT_EQ (host::loadHostedPlugin (juce::File (path), error), nullptr) << path;
        EXPECT_TRUE (error.isNotEmpty()) << path;
    }
}

TEST (MisbehavingVst2Plugin, UnusableAnswersGiveBoundedOrNeutralResults)
{
    juce::String error;
    // The pointer is asserted next because everything after it dereferences the plug-in.
    auto plugin = host::loadHostedPlugin (juce::File (VANTOR_TEST_MISBEHAVING_BAD_ANSWERS), error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& id = plugin->identity();
    EXPECT_LE (id.name.length(), 255);
    EXPECT_EQ (id.category, "Unknown");
    EXPECT_EQ (id.uniqueId, "01020304");
    EXPECT_FALSE (id.acceptsMidi);

    const auto parameter = plugin->describeParameter (0);
    EXPECT_LE (parameter.name.length(), 255);
    EXPECT_LE (parameter.textAtHalf.length(), 255);
    EXPECT_FALSE (parameter.numSteps.has_value());

    EXPECT_EQ (plugin->currentProgram(), 0);
    EXPECT_LE (plugin->programName (1).length(), 255);
    EXPECT_TRUE (plugin->stateChunk().isEmpty());

    // No output is checked from here on: reaching the end without a crash is the result. The
    // buffer's 128 frames match the prepared block size.
    plugin->prepare (48000.0, 128, true);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    plugin->process (buffer, midi);
    plugin->release();
}
} // namespace
} // namespace vantor::test
