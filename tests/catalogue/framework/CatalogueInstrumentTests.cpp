/*
 * Checks the catalogue entries behind the instrument, its parts and the sampler: group sizes
 * first, then sampled rows, then what the types show at both ends of their range. Several of these
 * groups hold only types and exist to be referred to by the rows of others, so their numbering
 * matters beyond the group itself. One further test looks at identity rather than content,
 * comparing pointers to tell shared definitions from separate ones.
 */
#include "tests/catalogue/framework/CatalogueTestSupport.h"

#include <gtest/gtest.h>

// The instrument settings, part and sampler groups.
namespace
{
using namespace catalogueTestSupport;

TEST (CatalogueInstrument, TypeAndRowCounts)
{
    // Empty braces mean a group that has types but no table of its own. PartLfo is one: its type 2
    // is used by the Mod2Rate row of InstrumentPart. InstrumentTypes has two tables of three rows
    // each, hence two numbers.
    expectCounts ({
        { "GlobalSettings", 1, 5, { 23 } },
        { "InstrumentTypes", 3, 13, { 3, 3 } },
        { "InstrumentPart", 4, 21, { 129 } },
        { "PartOutputRouting", 5, 3, {} },
        { "PartLfo", 6, 6, {} },
        { "ModMatrixRow", 8, 9, {} },
        { "ModDestinations", 25, 1, {} },
        { "ModDestinations2", 27, 1, {} },
        { "OutputLevel", 28, 1, { 1 } },
        { "SamplerPart", 120, 17, { 192 } },
        { "T4EnvelopeTime", 121, 3, {} },
    });
}

TEST (CatalogueInstrument, RowsAcrossTheTables)
{
    const int32_t text = textGroup;
    // The second value picks the table, which matters for InstrumentTypes, where both tables are
    // sampled. Rows with a null label have no type either, and their type number is 0, which is
    // free for this because real types start at 1. The KeyswitchDrums default 0.6614173 is 84 /
    // 127, seven octaves up a type that runs from C-2 to G8.
    expectRows ({
        { "GlobalSettings", 0, "KeyswitchDrums", 12, "Keyswitch Start (Drums)", 0.6614173f, "InstrumentTypes", 11 },
        { "GlobalSettings", 0, "Knob4DefaultCC", 8, "Smart Knob 4 CC", 0.5966387f, "GlobalSettings", 3 },
        { "GlobalSettings", 0, "ViewGroupName6", 20, nullptr, 0.0f, nullptr, 0 },
        { "InstrumentTypes", 0, "Shape", 1, "Shape", 0.0f, "InstrumentTypes", 2, 0, 0, "Saw to Square wave" },
        { "InstrumentTypes", 1, "Sub", 2, "Sub", 0.0f, "InstrumentTypes", 2, 0, 0, "Sub-oscillator mix" },
        { "InstrumentTypes", 1, "Detune", 0, "Detune", 0.5f, "InstrumentTypes", 2, 0, 0, "Oscillator detune" },
        { "InstrumentPart", 0, "KeyHighFade", 31, "Key High Fade", 0.5f, "InstrumentTypes", 13, 0, 3 },
        { "InstrumentPart", 0, "Mod2Rate", 63, "Mod 2 Rate", 0.5f, "PartLfo", 2 },
        { "InstrumentPart", 0, "Keywords", 106, nullptr, 0.0f, nullptr, 0, text },
        { "InstrumentPart", 0, "SendAllCCsToParts", 77, "Send All CCs To Parts", 0.0f, "InstrumentTypes", 1 },
        { "OutputLevel", 0, "Level", 0, "Level", 0.5f, "OutputLevel", 1 },
        { "SamplerPart", 0, "OneShotAbove", 85, "One Shot Above", 0.5f, "InstrumentTypes", 11, 0, 0,
          "One-shot mode works above specified key" },
        { "SamplerPart", 0, "ModDest9", 149, "Mod Dest 9", 0.5f, "ModMatrixRow", 3 },
        { "SamplerPart", 0, "FiltEnvName", 190, nullptr, 0.0f, nullptr, 0, text },
        { "SamplerPart", 0, "AmpRelease", 74, "Amp Release", 0.5f, "T4EnvelopeTime", 1 },
    });
}

// The two oscillator tables are one definition, and the two destination lists are separate objects of one text.
TEST (CatalogueInstrument, RepeatedTablesShareOneDefinition)
{
    const SourceGroup* types = group ("InstrumentTypes");
    ASSERT_NE (types, nullptr);
    // The row pointers are compared, not the contents: an identical copy of the rows would fail,
    // and an edit to the shared rows changes both tables.
    EXPECT_EQ (parameterTable (*types, 0)->rows, parameterTable (*types, 1)->rows);

    const qdParameterType* first = typeOf ("ModDestinations", 1);
    const qdParameterType* second = typeOf ("ModDestinations2", 1);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Here the opposite holds: two objects are required even though their lists agree, so a
    // pointer to one never stands for the other.
    EXPECT_NE (first, second);
    // The last step is 19, so the list has 20 entries. The range is read from the first object and
    // the final entry from the second, which covers both with one check each.
    EXPECT_EQ (first->getIntRange(), 19);
    EXPECT_EQ (parameterTypeTestSupport::display (*second, 1.0f), "Detune");
}

// Position 0 is not always the smallest value: SamplerPart type 11 runs from 100 % down to -100 %,
// and swapping its ends would reverse the control.
TEST (CatalogueInstrument, TypeKindsAtTheirRangeEnds)
{
    // Most entries give only the two shown texts. The optional fifth and sixth strings are what to
    // type for the bottom and the top when the shown text does not read back.
    expectEnds ({
        { "GlobalSettings", 1, "-24 semi", "+24 semi" },
        { "GlobalSettings", 4, "60 ", "C4 " },
        { "GlobalSettings", 5, "20 %", "90 %" },
        { "InstrumentTypes", 1, "Off ", "On " },
        { "InstrumentTypes", 2, "0 %", "100 %" },
        { "InstrumentTypes", 5, "-4 oct", "+4 oct" },
        { "InstrumentTypes", 7, "-100.0 cents", "+100.0 cents" },
        { "InstrumentTypes", 9, "-Inf dB", "+12.0 dB" },
        { "InstrumentTypes", 10, "L 100 ", "R 100 " },
        { "InstrumentTypes", 11, "C-2 ", "G8 " },
        { "InstrumentPart", 1, "-Inf dB", "+6.0 dB" },
        { "InstrumentPart", 2, "OMNI ", "16 " },
        { "InstrumentPart", 5, "-12  (C) ", "+12  (C) " },
        { "InstrumentPart", 10, "0 %", "1000 %" },
        { "InstrumentPart", 13, "-1 ", "+31 " },
        // The mix shows the two shares, the first one falling; typed text is the second share.
        { "InstrumentPart", 20, "100:0 ", "0:100 ", "0", "100" },
        { "PartOutputRouting", 2, "Patch ", "Out 32 " },
        { "PartOutputRouting", 3, "-Inf dB", "0.0 dB" },
        { "PartLfo", 2, "0.01 Hz", "20.0 Hz" },
        { "PartLfo", 6, "Sine ", "Envelope " },
        { "ModMatrixRow", 2, "- ", "Peak Hold " },
        { "ModMatrixRow", 4, "-12.00 semi", "+12.00 semi" },
        { "ModMatrixRow", 5, "-100.0 %", "+100.0 %" },
        { "ModMatrixRow", 7, "1.00 x", "10.00 x" },
        { "ModMatrixRow", 8, "2 steps", "32 steps" },
        // The top shows "inf", which reads as no number; the top time reads back.
        { "ModMatrixRow", 9, "10.0 ms", "inf ", nullptr, "100 s" },
        { "ModDestinations", 1, "- ", "Detune " },
        { "OutputLevel", 1, "-Inf dB", "+12.0 dB" },
        { "SamplerPart", 4, "Any ", "256 " },
        { "SamplerPart", 6, "Off ", "8 " },
        { "SamplerPart", 7, "0.0 cents", "100.0 cents" },
        { "SamplerPart", 8, "20.0 Hz", "40.0 kHz" },
        { "SamplerPart", 10, "-100.0 cents", "+100.0 cents" },
        { "SamplerPart", 11, "100 %", "-100 %" },
        { "SamplerPart", 15, "-Inf dB", "0.0 dB" },
        { "SamplerPart", 17, "Inverse ", "dB " },
        { "T4EnvelopeTime", 1, "0.0 ms", "100.0 s" },
        { "T4EnvelopeTime", 3, "0.00 /16th", "800.0 /16th" },
    });
}
} // namespace
