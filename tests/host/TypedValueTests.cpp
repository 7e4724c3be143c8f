// Values typed into a host's text entry, through each built binary: each row kind reads its own value
// texts (names, numbers with and without the unit, numbers outside the range); a text that names no value
// is refused and the parameter keeps its value.

#include "tests/host/HostedPluginFixture.h"

#include <chrono>
#include <thread>

namespace vantor::test
{
namespace
{
using BuiltPluginTypedValueTest = BuiltPluginTest;

struct TypedCase
{
    const char* row;
    const char* typed;
    const char* shown; // the text the row shows afterwards
};

// clang-format off
const TypedCase takenTexts[] = {
    // Stepped rows: value names (any case), and numbers with or without the name around them.
    { "Split/Dual",    "Dual",        "Dual" },
    { "Split/Dual",    "split",       "Split" },
    { "Chorus",        "On",          "On" },
    { "Chorus",        "Off",         "Off" },
    { "Del Time",      "1/2",         "1/2" },
    { "Formant",       "Frmt +3",     "Frmt +3" },
    { "Formant",       "-5",          "Frmt -5" },
    { "Viola Octave",  "+1",          "+1" },
    { "Sample Poly",   "25",          "25" },
    { "Sample Poly",   "80",          "50" },       // above the range: its end
    // Continuous rows: numbers with and without the unit, another size of the unit, outside the range.
    { "Level",         "25 %",        "25 %" },
    { "Level",         "60",          "60 %" },
    { "Level",         "250 %",       "100 %" },
    { "Level",         "-5 %",        "0 %" },
    { "Vibrato Speed", "5.48 Hz",     "5.48 Hz" },
    { "Vibrato Speed", "12",          "12.00 Hz" },
    { "Vibrato Speed", "0.012 kHz",   "12.00 Hz" },
    { "Vibrato Speed", "100 Hz",      "30.00 Hz" },
    { "Viola Vol",     "+0.0 dB",     "+0.0 dB" },
    { "Viola Vol",     "0",           "+0.0 dB" },
};

// Texts that name no value of their row.
const TypedCase refusedTexts[] = {
    { "Level",         "garbage",     nullptr },
    { "Level",         "",            nullptr },
    { "Vibrato Speed", "5 dB",        nullptr },
    { "Split/Dual",    "Triple",      nullptr },
    { "Chorus",        "maybe",       nullptr },
    { "Formant",       "Frmt",        nullptr },
    { "Sample Poly",   "many",        nullptr },
    { "Viola Vol",     "loud",        nullptr },
};
// clang-format on

// The value texts exist once the instrument's patches and its model are in place, in the background after
// preparing; the section controls show "-" until then.
bool waitForValueTexts (host::HostedPlugin& plugin)
{
    const int row = plugin.findParameter ("Viola Vol");
    juce::AudioBuffer<float> buffer (2, 256);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        const auto shown = plugin.parameterText (row);
        if (shown.isNotEmpty() && shown != "-")
            return true;
        buffer.clear();
        plugin.process (buffer, {});
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return false;
}

TEST_P (BuiltPluginTypedValueTest, EachRowKindReadsItsOwnValueTexts)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    plugin->prepare (48000.0, 256, false);
    ASSERT_TRUE (waitForValueTexts (*plugin)) << "the value texts never appeared";

    for (const auto& c : takenTexts)
    {
        SCOPED_TRACE (juce::String (c.row) + " <- \"" + c.typed + "\"");
        const int index = plugin->findParameter (c.row);
        ASSERT_GE (index, 0);
        EXPECT_TRUE (plugin->setParameterFromText (index, c.typed));
        EXPECT_EQ (plugin->parameterText (index), juce::String (c.shown));
    }
}

TEST_P (BuiltPluginTypedValueTest, ATextThatNamesNoValueIsRefusedAndChangesNothing)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    plugin->prepare (48000.0, 256, false);
    ASSERT_TRUE (waitForValueTexts (*plugin)) << "the value texts never appeared";

    for (const auto& c : refusedTexts)
    {
        SCOPED_TRACE (juce::String (c.row) + " <- \"" + c.typed + "\"");
        const int index = plugin->findParameter (c.row);
        ASSERT_GE (index, 0);
        plugin->setParameterValue (index, 0.7f);
        const float before = plugin->parameterValue (index);
        EXPECT_FALSE (plugin->setParameterFromText (index, c.typed));
        EXPECT_EQ (plugin->parameterValue (index), before);
    }

    // Garbage typed into every row of the instrument leaves every value as it was.
    std::vector<float> values;
    for (int i = 0; i < instrumentParameterCount; ++i)
        values.push_back (plugin->parameterValue (i));
    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        EXPECT_FALSE (plugin->setParameterFromText (i, "garbage")) << i;
        EXPECT_EQ (plugin->parameterValue (i), values[(size_t) i]) << i;
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (BuiltPluginTypedValueTest);
} // namespace
} // namespace vantor::test
