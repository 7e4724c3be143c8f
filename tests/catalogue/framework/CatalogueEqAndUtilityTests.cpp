/*
 * Holds the parameter catalogue to literal expectations, from the outside in: how many types and
 * rows a group has, then selected rows, then the text its types show at both ends of their range.
 * The expect helpers do the comparing and the tests mostly supply data, except for two that fetch
 * a single type and question it directly. Groups are looked up by name, types are numbered from 1
 * and rows from 0, and parameter values are positions between 0 and 1. A row may take its type
 * from another group, so a change in a shared group can fail rows of many others.
 */
#include "tests/catalogue/framework/CatalogueTestSupport.h"

#include <gtest/gtest.h>

// The EQ, filter, pitch, vocal, spatial and utility groups.
namespace
{
using namespace catalogueTestSupport;

// Catches a type or row that was added or lost, which the later tests could miss because they only
// sample the tables. Where a group gains an entry on purpose, its count here has to change with
// it.
TEST (CatalogueEqAndUtility, TypeAndRowCounts)
{
    // The third value is the number of types and the braces hold one row count per table, so a
    // group with a single table has a single number there. Because rows count from 0 and types
    // from 1, the 25 rows of ParametricEQ end at row 24, while the last of the 18 types of
    // VocalHarmonizer is number 18. The two counts are independent: Gain has two types but one
    // row, and PitchShift has one of each.
    expectCounts ({
        { "SurroundOutputMap", 34, 1, { 6 } },
        { "Enhancer", 46, 4, { 7 } },
        { "GraphicEQ", 54, 2, { 11 } },
        { "KillEQ", 55, 3, { 10 } },
        { "Metronome", 57, 2, { 7 } },
        { "ParametricEQ", 62, 15, { 25 } },
        { "VintageFilter", 67, 6, { 7 } },
        { "SpectralFilter", 68, 5, { 15 } },
        { "ChannelMatrix", 70, 1, { 8 } },
        { "SurroundPanner", 73, 3, { 11 } },
        { "StereoWidth", 74, 3, { 7 } },
        { "SurroundDivergence", 75, 3, { 12 } },
        { "ParametricEQInOut", 76, 14, { 25 } },
        { "TalkBox", 78, 6, { 11 } },
        { "ThreeBandEQ", 80, 5, { 9 } },
        { "ToneGenerator", 83, 2, { 4 } },
        { "AutoFilter", 85, 5, { 11 } },
        { "Vocoder", 89, 6, { 15 } },
        { "FrequencyShifter", 90, 2, { 4 } },
        { "PitchShift", 91, 1, { 1 } },
        { "ModePitchShifter", 92, 2, { 3 } },
        { "HighpassFilter", 97, 1, { 2 } },
        { "Gain", 98, 2, { 1 } },
        { "VocalDoubler", 101, 4, { 7 } },
        { "VocalTuner", 102, 7, { 6 } },
        { "VocalHarmonizer", 105, 18, { 46 } },
    });
}

// Samples rows from different places in each table, often including the last one, so that an
// inserted or missing row shows up as a shift in the rows after it. The position of a row matters
// as much as its content, since each expectation ties a name to an index.
TEST (CatalogueEqAndUtility, RowsAcrossTheTables)
{
    [[maybe_unused]] const int32_t text = textGroup;
    [[maybe_unused]] const int32_t button = buttonGroup;
    // An entry reads: group, table, internal name, row index, shown label, default position, then
    // the group and number of the type. Many rows point to T4Effect instead of their own group, so
    // renumbering its types would break them. Defaults are positions, not shown values. The
    // outputs of SurroundOutputMap sit at (row + 1) / 6, so row 2 has 0.5, row 4 has 0.8333333 and
    // row 5 has 1. The Note default of ToneGenerator, 0.5433, is 69 / 127, where 127 is the number
    // of semitones from C-2 to G8.
    expectRows ({
        { "SurroundOutputMap", 0, "OutLs", 2, "Left Surround", 0.5f, "SurroundOutputMap", 1 },
        { "SurroundOutputMap", 0, "OutC", 4, "Center", 0.8333333f, "SurroundOutputMap", 1 },
        { "SurroundOutputMap", 0, "OutLFE", 5, "LFE", 1.0f, "SurroundOutputMap", 1 },
        { "Enhancer", 0, "HighGain", 2, "High Gain", 0.0f, "Enhancer", 3 },
        { "Enhancer", 0, "Harmonics", 4, "Harmonics", 0.0f, "Enhancer", 3 },
        { "Enhancer", 0, "Output", 6, "Output", 1.0f, "T4Effect", 6 },
        { "GraphicEQ", 0, "Band250", 3, "250 Hz", 0.5f, "GraphicEQ", 1 },
        { "GraphicEQ", 0, "Band4k", 7, "4 kHz", 0.5f, "GraphicEQ", 1 },
        { "GraphicEQ", 0, "Output", 10, "Output", 0.5f, "GraphicEQ", 2 },
        { "KillEQ", 0, "LowGain", 3, "Low Gain", 0.5f, "T4Effect", 7 },
        { "KillEQ", 0, "HighFreq", 6, "High Freq", 0.5f, "KillEQ", 3 },
        { "KillEQ", 0, "Output", 9, "Output", 0.5001f, "T4Effect", 8 },
        { "Metronome", 0, "Decay", 2, "Decay", 0.5f, "T4Effect", 3 },
        { "Metronome", 0, "Accent", 4, "Accent Level", 0.2f, "T4Effect", 3 },
        { "Metronome", 0, "OutputBus", 6, "Output Bus", 0.0f, "Metronome", 2 },
        { "ParametricEQ", 0, "LowMidFreq", 8, "Low Mid Freq", 0.3038f, "ParametricEQ", 9 },
        { "ParametricEQ", 0, "HighFreq", 16, "High Freq", 0.5721f, "ParametricEQ", 12 },
        { "ParametricEQ", 0, "Gain", 24, "Output", 0.5f, "ParametricEQ", 4 },
        { "VintageFilter", 0, "DistortionMode", 2, "Saturation Type", 1.0f, "VintageFilter", 3, 0, 2 },
        { "VintageFilter", 0, "CutoffFrequency", 4, "Cutoff Frequency", 1.0f, "VintageFilter", 5 },
        { "VintageFilter", 0, "OutputGain", 6, "Output Gain", 1.0f, "T4Effect", 6 },
        { "SpectralFilter", 0, "Release", 5, "Release", 0.0f, "SpectralFilter", 5 },
        { "SpectralFilter", 0, "StereoLP", 10, "Stereo Delink LP", 0.0f, "SpectralFilter", 1 },
        { "SpectralFilter", 0, "HarmOn", 14, "HarmonizeOn", 0.0f, "T4Effect", 1 },
        { "ChannelMatrix", 0, "PhaseLL", 2, "L>L Phase", 0.0f, "ChannelMatrix", 1 },
        { "ChannelMatrix", 0, "PanR", 5, "Right Pan", 1.0f, "T4Effect", 3 },
        { "ChannelMatrix", 0, "PhaseRR", 7, "R>R Phase", 0.0f, "ChannelMatrix", 1 },
        { "SurroundPanner", 0, "Center", 3, "Center Level", 1.0f, "T4Effect", 3 },
        { "SurroundPanner", 0, "Rotate", 7, "Rotate", 0.5f, "T4Effect", 4 },
        { "SurroundPanner", 0, "Rate", 10, "Rate", 0.5f, "T4Effect", 12 },
        { "StereoWidth", 0, "Mid", 2, "Mid", 0.5f, "T4Effect", 5 },
        { "StereoWidth", 0, "Delay", 4, "Delay", 0.0f, "StereoWidth", 1 },
        { "StereoWidth", 0, "PanTrim", 6, "Pan Trim", 0.5f, "T4Effect", 11 },
        { "SurroundDivergence", 0, "Center", 4, "Center Level", 1.0f, "T4Effect", 3 },
        { "SurroundDivergence", 0, "Rotate", 8, "Rotate", 0.5f, "T4Effect", 4 },
        { "SurroundDivergence", 0, "Rate", 11, "Rate", 0.5f, "T4Effect", 12 },
        { "ParametricEQInOut", 0, "LowMidFreq", 8, "Low Mid Freq", 0.3038f, "ParametricEQInOut", 9 },
        { "ParametricEQInOut", 0, "HighFreq", 16, "High Freq", 0.5721f, "ParametricEQInOut", 11 },
        { "ParametricEQInOut", 0, "Gain", 24, "Output", 0.5f, "ParametricEQInOut", 4 },
        { "TalkBox", 0, "LfoRate", 3, "LFO Rate", 0.5f, "T4Effect", 12 },
        { "TalkBox", 0, "EnvAttack", 7, "Env Attack", 0.33f, "TalkBox", 6 },
        { "TalkBox", 0, "Mix", 10, "Mix", 1.0f, "T4Effect", 3 },
        { "ThreeBandEQ", 0, "MidFreq", 3, "Mid Freq", 0.5f, "ThreeBandEQ", 4 },
        { "ThreeBandEQ", 0, "HighFreq", 6, "High Freq", 0.5f, "ThreeBandEQ", 5 },
        { "ThreeBandEQ", 0, "MonoMode", 8, "MonoMode", 0.0f, "T4Effect", 1 },
        { "ToneGenerator", 0, "Note", 1, "Note", 0.5433f, "ToneGenerator", 2 },
        { "ToneGenerator", 0, "Level", 2, "Level", 0.5f, "T4Effect", 6 },
        { "ToneGenerator", 0, "On", 3, "Tone", 0.0f, "T4Effect", 1 },
        { "AutoFilter", 0, "Fat", 3, "Fat", 0.5f, "T4Effect", 5 },
        { "AutoFilter", 0, "LfoDepth", 7, "LFO Depth", 0.0f, "T4Effect", 3 },
        { "AutoFilter", 0, "Output", 10, "Output", 1.0f, "T4Effect", 6 },
        { "Vocoder", 0, "LogLin", 5, "Log / Lin", 0.0f, "T4Effect", 3 },
        { "Vocoder", 0, "ModMix", 10, "Modulator Mix", 0.0f, "T4Effect", 7 },
        { "Vocoder", 0, "CarMix", 14, "Carrier Mix", 0.0f, "T4Effect", 7 },
        { "FrequencyShifter", 0, "Freq", 1, "Freq", 0.25f, "FrequencyShifter", 2 },
        { "FrequencyShifter", 0, "Feedback", 2, "Feedback", 0.0f, "T4Effect", 3 },
        { "FrequencyShifter", 0, "Mix", 3, "Mix", 1.0f, "T4Effect", 3 },
        { "PitchShift", 0, "Shift", 0, "Shift", 0.5f, "PitchShift", 1 },
        { "ModePitchShifter", 0, "Mode", 1, "Mode", 0.0f, "ModePitchShifter", 1 },
        { "ModePitchShifter", 0, "Mix", 2, "Mix", 1.0f, "T4Effect", 3 },
        { "HighpassFilter", 0, "Cutoff", 0, "Cutoff", 0.0f, "HighpassFilter", 1 },
        { "HighpassFilter", 0, "Resonance", 1, "Resonance", 0.0f, "T4Effect", 3 },
        { "Gain", 0, "Vol", 0, "Gain", 0.8064516f, "Gain", 1 },
        { "VocalDoubler", 0, "PitchSpeed", 2, "Pitch Vari Speed", 0.75f, "T4Effect", 3 },
        { "VocalDoubler", 0, "Spread", 4, "Stereo Spread", 0.7f, "T4Effect", 3 },
        { "VocalDoubler", 0, "DoubVol", 6, "Doubler Vol", 0.7071f, "VocalDoubler", 4 },
        { "VocalTuner", 0, "Range", 2, "Voice Range", 0.5f, "VocalTuner", 2 },
        { "VocalTuner", 0, "Scale", 4, "Scale", 0.08f, "VocalTuner", 5 },
        { "VocalTuner", 0, "Reference", 5, "Reference", 0.5f, "VocalTuner", 7 },
        { "VocalHarmonizer", 0, "Mode1", 15, "Mode 1", 0.5f, "VocalHarmonizer", 6 },
        { "VocalHarmonizer", 0, "Pan4", 30, "Pan 4", 0.5f, "T4Effect", 11 },
        { "VocalHarmonizer", 0, "EQLowF", 45, "EQ Low F", 0.5f, "VocalHarmonizer", 18 },
    });
}

// At the top of its range this type has no number to show, and the word is delivered through the
// unit text instead. The range-end test below checks the other half, the empty number text, so the
// two expectations belong together and have to change together.
TEST (CatalogueEqAndUtility, AllpassOffShowsOnlyItsUnit)
{
    const qdParameterType* allpass = typeOf ("StereoWidth", 3);
    // A failed lookup ends the test here, before the pointer is used.
    ASSERT_NE (allpass, nullptr);
    // The unit text is written into the caller's buffer, so the buffer takes its size from the
    // shared capacity constant and not from the length of the expected word.
    char unit[parameterTextCapacity];
    allpass->getUnitText (unit, 1.0f);
    EXPECT_STREQ (unit, "Off");
}

// A list type keeps one position for each entry, even when two entries are alike. Merging them
// would shorten the range and move the later entries to other positions, so a stored value would
// then select something else.
TEST (CatalogueEqAndUtility, RepeatedItemStaysAnItem)
{
    const qdParameterType* voices = typeOf ("VocalTuner", 3);
    ASSERT_NE (voices, nullptr);
    // The range is the index of the last step, not the number of entries: 17 means steps 0 to 17,
    // which makes 18 positions.
    EXPECT_EQ (voices->getIntRange(), 17);
    // Step n lies at n / 17, so the divisor has to match the range checked above. Two neighbouring
    // steps are read to show that they stay apart and that the numbering has not slipped between
    // them.
    EXPECT_EQ (parameterTypeTestSupport::display (*voices, 6.0f / 17.0f), "6");
    EXPECT_EQ (parameterTypeTestSupport::display (*voices, 7.0f / 17.0f), "7");
}

// The two ends reveal the most about a type: its limits, its unit, its number of decimals, and
// whether a list starts and stops at the right entry. They do not show the curve between the ends,
// so a changed scale with the same limits would pass here.
TEST (CatalogueEqAndUtility, TypeKindsAtTheirRangeEnds)
{
    // An entry reads: group, type number, text at position 0, text at position 1. The trailing
    // blanks belong to the expected texts. Where a shown text cannot be read back as it stands,
    // two more strings give what to type for the bottom and for the top, and nullptr means that
    // end has no such replacement. For example, TalkBox type 1 shows a vowel before its number, so
    // "0" and "1" are typed in place of the full texts.
    expectEnds ({
        { "SurroundOutputMap", 1, "Off ", "LFE " },
        { "Enhancer", 1, "40.0 Hz", "640 Hz" },
        { "Enhancer", 3, "0.0 dB", "12.0 dB" },
        { "Enhancer", 4, "+ ", "- " },
        { "GraphicEQ", 1, "-12.0 dB", "+12.0 dB" },
        { "KillEQ", 1, "Thru ", "Kill " },
        { "KillEQ", 2, "50.0 Hz", "800 Hz" },
        { "Metronome", 1, "250 Hz", "4.00 kHz" },
        { "Metronome", 2, "Patch ", "16 " },
        { "ParametricEQ", 1, "Off ", "On " },
        { "ParametricEQ", 4, "-20.0 dB", "+20.0 dB" },
        { "ParametricEQ", 7, "20.0 Hz", "8.00 kHz" },
        { "VintageFilter", 1, "DCF ", "VCF " },
        { "VintageFilter", 4, "0.0 dB", "12.0 dB" },
        { "VintageFilter", 5, "55.0 Hz", "20.0 kHz" },
        { "SpectralFilter", 1, "20.0 Hz", "20.0 kHz" },
        { "SpectralFilter", 2, "-100.0 dB", "0.0 dB" },
        { "SpectralFilter", 4, "Bar ", "1/32T " },
        { "ChannelMatrix", 1, "+ ", "- " },
        { "SurroundPanner", 1, "8/4 ", "16 " },
        { "StereoWidth", 1, "0.0 ms", "8.0 ms" },
        { "StereoWidth", 2, "63.0 Hz", "16.0 kHz" },
        // The top shows no number (its unit text says "Off").
        { "StereoWidth", 3, "63.0 Hz", "", nullptr, "16000" },
        { "SurroundDivergence", 1, "8/4 ", "16 " },
        { "ParametricEQInOut", 1, "Out ", "In " },
        { "ParametricEQInOut", 4, "-20.0 dB", "+20.0 dB" },
        { "ParametricEQInOut", 7, "20.0 Hz", "8.00 kHz" },
        // The vowel is shown with the number; the number reads back.
        { "TalkBox", 1, "OO - 0.000 ", "OO - 1.000 ", "0", "1" },
        { "TalkBox", 2, "-12.00 ", "12.00 " },
        { "TalkBox", 3, "Sine ", "Random " },
        { "TalkBox", 6, "0.1 s", "10.0 s" },
        { "ThreeBandEQ", 1, "0.50 ", "10.00 " },
        { "ThreeBandEQ", 2, "-15.0 dB", "+15.0 dB" },
        { "ThreeBandEQ", 3, "20.0 Hz", "1.00 kHz" },
        { "ToneGenerator", 1, "400 Hz", "480 Hz" },
        { "ToneGenerator", 2, "C-2 ", "G8 " },
        { "AutoFilter", 1, "LP24 ", "HP " },
        { "AutoFilter", 2, "20.0 Hz", "20.0 kHz" },
        { "AutoFilter", 4, "0.01 Hz", "100.0 Hz" },
        { "Vocoder", 1, "Left ", "Right " },
        { "Vocoder", 3, "4 ", "24 " },
        { "Vocoder", 4, "50 Hz", "800 Hz" },
        { "Vocoder", 6, "-12.00 ", "+12.00 " },
        { "FrequencyShifter", 1, "Up ", "Stereo " },
        { "FrequencyShifter", 2, "10.0 mHz", "10.0 kHz" },
        { "PitchShift", 1, "-12.00 semi", "+12.00 semi" },
        { "ModePitchShifter", 1, "Vocal ", "Textures " },
        { "ModePitchShifter", 2, "-24.0 ", "24.0 " },
        // The bottom shows "0", which an exponential scale cannot read; its lowest frequency does.
        { "HighpassFilter", 1, "0 Hz", "1000 Hz", "1", nullptr },
        { "Gain", 1, "-inf dB", "24.00 dB" },
        { "Gain", 2, "-Inf dB", "+12.0 dB" },
        { "VocalDoubler", 1, "+/- 0% ", "+/- 250% ", "0", "250" },
        { "VocalDoubler", 2, "1 ", "8 " },
        { "VocalDoubler", 3, "0 ms ", "800 ms " },
        { "VocalDoubler", 4, "-Inf dB", "+6.0 dB" },
        // "ms" reads as a milli prefix.
        { "VocalTuner", 1, "1 ms", "1000 ms", "1", "1000" },
        { "VocalTuner", 2, "Very Low ", "Very High " },
        { "VocalTuner", 7, "420.0 Hz", "460.0 Hz" },
        { "VocalHarmonizer", 1, "5 ms", "200 ms" },
        { "VocalHarmonizer", 2, "Very Low ", "Very High " },
        { "VocalHarmonizer", 5, "420.0 Hz", "460.0 Hz" },
        { "VocalHarmonizer", 13, "0.0 ms", "1000.0 ms" },
    });
}
} // namespace
