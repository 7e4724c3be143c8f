#include "shell/VantorParameterTable.h"
#include "tests/shell/harness/InstrumentHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using vantor::harness::InstrumentHarness;

// The five effect sections' rows as a host reads and types them: the value text a host shows, read back through
// the parameter's own parse (AudioProcessorParameter::getText and getValueForText, the calls a host makes).
namespace
{
int rowNamed (const char* name)
{
    for (int i = 0; i < kNumInstrumentParameters; ++i)
        if (std::strcmp (kVantorParameters[(size_t) i].name, name) == 0)
            return i;
    return -1;
}

// A section's rows, from its switch to its last row.
struct Section
{
    const char* name;
    const char* firstRow;
    const char* lastRow;
};

constexpr Section sections[] = {
    { "Chorus", "Chorus", "Chorus Mix" }, { "Tinctor", "Tinctor", "Tinctor Monofy" },         { "EQ", "EQ", "EQ High" },
    { "Delay", "Delay", "Del Mix" },      { "Spring Reverb", "Spring Reverb", "Reverb Mix" },
};

constexpr float resolution = 1.0f / 4096.0f;

struct SectionTextFixture : ::testing::Test
{
    static void SetUpTestSuite()
    {
        harness = new InstrumentHarness();
        ASSERT_TRUE (harness->settle());
    }
    static void TearDownTestSuite()
    {
        delete harness;
        harness = nullptr;
    }

    static juce::AudioProcessorParameter& parameter (int row) { return *harness->processor().getParameters()[row]; }
    static juce::String textAt (int row, float value) { return parameter (row).getText (value, 64); }

    // The values next to `value` that show the same text as it, to the resolution above: the band a text names.
    static std::pair<float, float> bandOf (int row, float value)
    {
        const auto shown = textAt (row, value);
        float low = value, high = value;
        while (low - resolution >= 0.0f && textAt (row, low - resolution) == shown)
            low -= resolution;
        while (high + resolution <= 1.0f && textAt (row, high + resolution) == shown)
            high += resolution;
        return { low - resolution, high + resolution };
    }

    static inline InstrumentHarness* harness = nullptr;
};
} // namespace

// Every row of every section, at values across its range: the text read back names a value that shows the same
// text and lies in the band of values around the one shown (a host that writes back what it shows moves nothing
// audibly).
TEST_F (SectionTextFixture, EveryRowsTextReadsBackToTheValueItShows)
{
    for (const auto& section : sections)
    {
        const int first = rowNamed (section.firstRow), last = rowNamed (section.lastRow);
        ASSERT_GE (first, 0) << section.name;
        ASSERT_GT (last, first) << section.name;
        for (int row = first; row <= last; ++row)
        {
            SCOPED_TRACE (std::string (section.name) + ": " + kVantorParameters[(size_t) row].name);
            for (const float value : { 0.0f, 0.07f, 0.25f, 0.5f, 0.66f, 0.93f, 1.0f })
            {
                SCOPED_TRACE (value);
                const auto shown = textAt (row, value);
                ASSERT_TRUE (shown.isNotEmpty());
                const float read = parameter (row).getValueForText (shown);
                EXPECT_EQ (textAt (row, read), shown);
                const auto [low, high] = bandOf (row, value);
                EXPECT_GE (read, low);
                EXPECT_LE (read, high);
            }
        }
    }
}

// What a musician types into a host's field for a section row: its value names, numbers with or without the unit
// shown, other units of the same measure, and numbers past the row's range (the nearest end).
TEST_F (SectionTextFixture, TypedTextsLandOnTheValueTheyName)
{
    constexpr float anyValueShowingIt = -1.0f;
    const struct
    {
        const char* row;
        const char* typed;
        const char* shown;
        float value; // the exact value of a stepped row's text
    } cases[] = {
        { "Chorus", "On", "On", 1.0f },
        { "Chorus", "off", "Off", 0.0f },
        { "Chorus Rate", "2 Hz", "2.00 Hz", anyValueShowingIt },
        { "Chorus Rate", "0.5", "0.50 Hz", anyValueShowingIt },
        { "Chorus Tone", "-20 %", "-20 %", anyValueShowingIt },
        { "Chorus Mix", "30 %", "30 %", anyValueShowingIt },
        { "Tinctor Timbre", "Low & Soft", "Low & Soft", 15.0f / 31.0f },
        { "Tinctor Timbre", "studio tiny", "Studio Tiny", 1.0f },
        { "Tinctor Timbre Depth", "40 %", "40 %", anyValueShowingIt },
        { "Tinctor Flutter", "5", "5 %", anyValueShowingIt },
        { "EQ Low", "+3 dB", "+3.0 dB", anyValueShowingIt },
        { "EQ Low Mid", "-6", "-6.0 dB", anyValueShowingIt },
        { "EQ High Mid", "2.5 dB", "+2.5 dB", anyValueShowingIt },
        { "EQ Low Mid", "30 dB", "+20.0 dB", anyValueShowingIt },
        { "Del Time", "1/4", "1/4", 6.0f / 19.0f },
        { "Del Time", "1/4T", "1/4T", 4.0f / 19.0f },
        { "Del Time", "1/8D", "1/8D", 5.0f / 19.0f },
        { "Del L/R Ratio", "100:75", "100:75", anyValueShowingIt },
        { "Del L/R Ratio", "80:100", "80:100", anyValueShowingIt },
        { "Del Feedback", "50 %", "50 %", anyValueShowingIt },
        { "Del Reso LP Freq", "2 kHz", "2000 Hz", anyValueShowingIt },
        { "Del Reso LP Freq", "16 kHz", "16000 Hz", anyValueShowingIt },
        { "Del Reso Bell Freq", "800 Hz", "800 Hz", anyValueShowingIt },
        { "Reverb Pre-Delay", "100 ms", "100 ms", anyValueShowingIt },
        { "Reverb Pre-Delay", "0.1 s", "100 ms", anyValueShowingIt },
        { "Reverb Time", "2.5 s", "2.50 s", anyValueShowingIt },
        { "Reverb Time", "20 s", "10.00 s", anyValueShowingIt },
        { "Reverb Low Cut", "200 Hz", "200 Hz", anyValueShowingIt },
        { "Reverb Mix", "20 %", "20 %", anyValueShowingIt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.row) + " typed " + c.typed);
        const int row = rowNamed (c.row);
        ASSERT_GE (row, 0);
        const float read = parameter (row).getValueForText (c.typed);
        EXPECT_EQ (textAt (row, read), c.shown);
        if (c.value != anyValueShowingIt)
        {
            EXPECT_FLOAT_EQ (read, c.value);
        }
    }
}
