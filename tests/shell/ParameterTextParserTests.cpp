// Reading typed value texts through a display law: numbers around their prefix and unit, unit sizes,
// laws that fall, rounded displays, value names, and texts that name nothing.
#include "shell/ParameterTextParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int continuous = 0x7fffffff;

// 20 Hz .. 20 kHz, exponential, shown in Hz below 1 kHz and in kHz above.
juce::String frequencyLaw (float x)
{
    const double hz = 20.0 * std::pow (1000.0, (double) x);
    return hz < 1000.0 ? juce::String (hz, 1) + " Hz" : juce::String (hz / 1000.0, 2) + " kHz";
}

// A falling law with a prefix: "Tilt +12" at 0 down to "Tilt -12" at 1, whole steps.
juce::String tiltLaw (float x)
{
    const int v = 12 - (int) std::lround (24.0f * x);
    return "Tilt " + (v > 0 ? "+" + juce::String (v) : v == 0 ? juce::String ("+/-0") : juce::String (v));
}

juce::String modeLaw (float x)
{
    return x < 0.25f ? "Soft" : x < 0.75f ? "Medium" : "Hard";
}
} // namespace

TEST (ParameterTextParser, ReadsTheNumberBetweenPrefixAndUnit)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        double value;
        const char* unit;
    };
    const Case cases[] = {
        { "5.48 Hz", "", 5.48, "Hz" },
        { "+0.0 dB", "", 0.0, "dB" },
        { "Frmt -12", "Frmt", -12.0, "" },
        { "Frmt +/-0", "Frmt", 0.0, "" },
        { "  -3.5ms ", "", -3.5, "ms" },
        { "1/2", "", 1.0, "/2" },
        { ".5", "", 0.5, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto n = ParameterTextParser::readNumber (c.text);
        ASSERT_TRUE (n.has_value());
        EXPECT_EQ (n->prefix, juce::String (c.prefix));
        EXPECT_DOUBLE_EQ (n->value, c.value);
        EXPECT_EQ (n->unit, juce::String (c.unit));
    }
    for (const char* none : { "", "Off", "L-R", "..", "abc" })
        EXPECT_FALSE (ParameterTextParser::readNumber (none).has_value()) << none;
}

TEST (ParameterTextParser, ContinuousLawsTakeNumbersInEitherUnitSize)
{
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        { "440 Hz", "440.0 Hz" },  { "440", "440.0 Hz" },     { "0.44 kHz", "440.0 Hz" },
        { "2.5 kHz", "2.50 kHz" }, { "2500 Hz", "2.50 kHz" }, { "2500", "2.50 kHz" },
        { "5 Hz", "20.0 Hz" },     { "50 kHz", "20.00 kHz" }, // outside the range: its ends
    };
    for (const auto& c : cases)
    {
        const auto x = ParameterTextParser::parse (c.typed, frequencyLaw, continuous);
        ASSERT_TRUE (x.has_value()) << c.typed;
        EXPECT_EQ (frequencyLaw (*x), juce::String (c.shown)) << c.typed;
    }
    for (const char* refused : { "", "garbage", "440 dB", "440 ms", "Hz" })
        EXPECT_FALSE (ParameterTextParser::parse (refused, frequencyLaw, continuous).has_value()) << refused;
}

TEST (ParameterTextParser, ARoundedDisplayGivesTheMiddleOfItsSpan)
{
    // "440.0 Hz" covers a span of values; the one read back sits inside it with room on both sides.
    const auto x = ParameterTextParser::parse ("440.0 Hz", frequencyLaw, continuous);
    ASSERT_TRUE (x.has_value());
    EXPECT_EQ (frequencyLaw (*x - 1.0e-6f), "440.0 Hz");
    EXPECT_EQ (frequencyLaw (*x + 1.0e-6f), "440.0 Hz");
}

TEST (ParameterTextParser, SteppedLawsTakeNamesAndNumbers)
{
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        { "Tilt +3", "Tilt +3" }, { "tilt -7", "Tilt -7" }, { "-7", "Tilt -7" },
        { "0", "Tilt +/-0" },     { "40", "Tilt +12" },     { "Tilt +/-0", "Tilt +/-0" },
    };
    for (const auto& c : cases)
    {
        const auto x = ParameterTextParser::parse (c.typed, tiltLaw, 25);
        ASSERT_TRUE (x.has_value()) << c.typed;
        EXPECT_EQ (tiltLaw (*x), juce::String (c.shown)) << c.typed;
    }
    for (const char* refused : { "Tilt", "Bend +3", "steep" })
        EXPECT_FALSE (ParameterTextParser::parse (refused, tiltLaw, 25).has_value()) << refused;

    // Names only: a number names nothing.
    const auto hard = ParameterTextParser::parse ("HARD", modeLaw, 3);
    ASSERT_TRUE (hard.has_value());
    EXPECT_EQ (modeLaw (*hard), "Hard");
    EXPECT_FALSE (ParameterTextParser::parse ("2", modeLaw, 3).has_value());
}
