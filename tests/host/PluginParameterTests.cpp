// The instrument's parameters as a host sees them through each format.

#include "tests/host/ExpectedParameters.h"
#include "tests/host/HostedPluginFixture.h"

namespace vantor::test
{
namespace
{
using BuiltPluginParameterTest = BuiltPluginTest;

TEST_P (BuiltPluginParameterTest, OwnParametersMatchTheInstrumentTable)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();

    EXPECT_EQ (plugin->numOwnParameters(), instrumentParameterCount);

    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        const auto& expected = expectedParameters[(size_t) i];
        const auto actual = plugin->describeParameter (i);
        SCOPED_TRACE (juce::String (i) + " " + expected.name);

        EXPECT_EQ (actual.name, expected.name);
        // VST2 has no default in its interface: what the host takes for one is what a fresh instance holds,
        // the first factory preset (VST3 reports the defaults themselves).
        EXPECT_FLOAT_EQ (actual.defaultValue,
                         GetParam() == BuiltFormat::vst2 ? freshInstanceValue (i) : expected.defaultValue);

        if (GetParam() == BuiltFormat::vst3)
        {
            EXPECT_EQ (actual.id, juce::String (i)) << "the parameter index is the VST3 parameter id";
            ASSERT_TRUE (actual.numSteps.has_value());
            EXPECT_EQ (*actual.numSteps, expected.numSteps);
        }
    }
}

TEST_P (BuiltPluginParameterTest, Vst3WrapperParametersFollowTheOwnParameters)
{
    if (GetParam() != BuiltFormat::vst3)
        GTEST_SKIP() << "only JUCE's VST3 client adds parameters";

    const int own = plugin->numOwnParameters();
    ASSERT_LT (own, plugin->numParameters());
    EXPECT_EQ (plugin->parameterName (own), "Bypass");

    // With more than one program (the factory presets) the client adds its program parameter, through
    // which VST3 hosts choose them.
    int next = own + 1;
    if (plugin->numPrograms() > 1)
    {
        EXPECT_EQ (plugin->parameterName (next++), "Program");
    }

    // Then one parameter per MIDI channel and controller number, through which hosts send controllers such as
    // the sustain pedal: named by both, in order, with consecutive identifiers.
    constexpr int channels = 16, controllers = 130;
    ASSERT_EQ (plugin->numParameters() - next, channels * controllers);
    const auto firstId = plugin->describeParameter (next).id.getLargeIntValue();
    for (int i = 0; i < channels * controllers; ++i)
    {
        ASSERT_EQ (plugin->parameterName (next + i),
                   "MIDI CC " + juce::String (i / controllers) + "|" + juce::String (i % controllers))
            << i;
        ASSERT_EQ (plugin->describeParameter (next + i).id.getLargeIntValue(), firstId + i) << i;
    }
}

TEST_P (BuiltPluginParameterTest, Vst3MidiControllerParametersHoldValuesAndTexts)
{
    if (GetParam() != BuiltFormat::vst3)
        GTEST_SKIP() << "only JUCE's VST3 client adds parameters";

    // The sustain pedal's parameter on the first channel and the last parameter of all.
    int pedal = -1;
    for (int i = plugin->numOwnParameters(); i < plugin->numParameters() && pedal < 0; ++i)
        if (plugin->parameterName (i) == "MIDI CC 0|64")
            pedal = i;
    ASSERT_GE (pedal, 0);

    for (const int index : { pedal, plugin->numParameters() - 1 })
    {
        SCOPED_TRACE (plugin->parameterName (index));
        const auto described = plugin->describeParameter (index);
        EXPECT_EQ (described.defaultValue, 0.0f);
        EXPECT_FALSE (described.automatable);
        EXPECT_EQ (plugin->parameterValue (index), 0.0f);

        plugin->setParameterValue (index, 0.25f);
        EXPECT_FLOAT_EQ (plugin->parameterValue (index), 0.25f);
        EXPECT_EQ (plugin->parameterText (index), "0.2500");

        EXPECT_TRUE (plugin->setParameterFromText (index, "0.75"));
        EXPECT_FLOAT_EQ (plugin->parameterValue (index), 0.75f);
        EXPECT_FALSE (plugin->setParameterFromText (index, "pedal"));
        EXPECT_FLOAT_EQ (plugin->parameterValue (index), 0.75f);
    }
}

TEST_P (BuiltPluginParameterTest, SetValuesReadBack)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();

    // A continuous row, a switch and a stepped row, each set to a value its steps can hold.
    for (const auto& [index, value] : { std::pair { 3, 0.25f }, std::pair { 37, 1.0f }, std::pair { 4, 0.0f } })
    {
        plugin->setParameterValue (index, value);
        EXPECT_FLOAT_EQ (plugin->parameterValue (index), value) << index;
    }
}

TEST_P (BuiltPluginParameterTest, OutOfRangeIndicesAnswerNeutrally)
{
    for (int index : { -1, plugin->numParameters(), 1 << 30 })
    {
        plugin->setParameterValue (index, 0.5f);
        EXPECT_EQ (plugin->parameterValue (index), 0.0f);
        EXPECT_TRUE (plugin->parameterName (index).isEmpty());
        EXPECT_TRUE (plugin->describeParameter (index).name.isEmpty());
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (BuiltPluginParameterTest);
} // namespace
} // namespace vantor::test
