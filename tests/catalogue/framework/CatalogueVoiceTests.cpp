/*
 * Compares the catalogue's instrument groups with literal expected values: how many types and rows
 * a group has, the contents of picked rows, and the text a type shows at both ends of its range.
 * These three checks hand a list of entries to a support helper, so covering another row or type
 * takes one more line of data. Two further tests look up a table or type of the "Zividir" group
 * themselves and check single fields and items directly.
 */
#include "tests/catalogue/framework/CatalogueTestSupport.h"

#include <gtest/gtest.h>

// The instrument voice groups.
namespace
{
using namespace catalogueTestSupport;

TEST (CatalogueVoice, TypeAndRowCounts)
{
    // The last two fields are the number of types and the rows per table, with one number for each
    // table of the group. "Zividir" has 42 types, a first table of one row and a second of 282.
    // Type numbers start at 1 and row indices at 0, so the other tests reach its last type as 42
    // and the last row of its second table as 281.
    expectCounts ({
        { "VintageBassline", 10, 15, { 24 } },
        { "Tremolo", 11, 4, { 6 } },
        { "ElectricPianoModel", 12, 24, { 34 } },
        { "AnaloguePoly", 13, 34, { 74 } },
        { "Zividir", 14, 42, { 1, 282 } },
        { "FmOperatorPair", 17, 2, { 8 } },
        { "ModalBody", 24, 1, { 4 } },
        { "SamplePlayer", 26, 4, { 9 } },
        { "DrawbarOrgan", 29, 3, { 12 } },
        { "WindVoice", 30, 5, { 15 } },
    });
}

// Picks a few rows per group instead of repeating whole tables. Because each entry fixes a row's
// index as well as its content, a row added or lost earlier in the table moves the picked one off
// its index and fails the test.
TEST (CatalogueVoice, RowsAcrossTheTables)
{
    // Rows that hold text carry this value where the others have a small group number. They have
    // no label and no type, so "Content" and "Pos_000" expect null for both, with default 0 and
    // type number 0.
    const int32_t text = textGroup;
    // The type is given as a group name and a number, and that group need not be the row's own.
    // "SyncPhase" of "Tremolo" uses type 10 of "T4Effect"; "Tremolo" itself has only 4 types.
    // Fields left off at the end of an entry fall back to the defaults of the list's element type.
    expectRows ({
        { "VintageBassline", 0, "HPFCutoff", 11, "HP Cutoff", 0.0f, "VintageBassline", 10, 1 },
        { "VintageBassline", 0, "AmpDecay", 13, "Amp Decay", 0.88413f, "VintageBassline", 2, 2 },
        { "VintageBassline", 0, "Level", 23, "Global", 0.7071f, "VintageBassline", 4, 5 },
        { "Tremolo", 0, "Rate", 2, "Rate", 0.78f, "Tremolo", 1 },
        { "Tremolo", 0, "SyncPhase", 4, "Sync Phase", 0.5f, "T4Effect", 10 },
        { "Tremolo", 0, "Mode", 5, "Mode", 0.0f, "Tremolo", 4 },
        { "ElectricPianoModel", 0, "AttackMode", 8, "Peak Length", 0.1f, "ElectricPianoModel", 17, 1, 0, "P" },
        { "ElectricPianoModel", 0, "NoiseFreq", 20, "Noise Frequency", 0.8f, "ElectricPianoModel", 22, 3, 0, "" },
        { "ElectricPianoModel", 0, "TremoloMode", 33, "Tremolo Mode", 1.0f, "ElectricPianoModel", 8, 5, 0, "" },
        { "AnaloguePoly", 0, "Osc2EnvShape", 17, "Osc 2 Env Shape", 0.5f, "AnaloguePoly", 16, 1 },
        { "AnaloguePoly", 0, "Env2Dec", 40, "Env 2 Dec", 0.5f, "AnaloguePoly", 1, 3 },
        { "AnaloguePoly", 0, "ATDepth", 73, "AT Depth", 0.5f, "AnaloguePoly", 11, 6 },
        { "Zividir", 1, "KOn", 17, "K On", 0.0f, "Zividir", 4, 1 },
        { "Zividir", 1, "MGnTune", 100, "M Gn Tune", 0.5f, "Zividir", 3, 3 },
        { "Zividir", 1, "MK9PostSatUnbalanced", 281, "MK 9 Post Sat Unbalanced", 0.5f, "Zividir", 2, 10 },
        { "FmOperatorPair", 0, "M1VelSens", 3, "Mod1 Vel Sens", 0.5f, "FmOperatorPair", 1, 0, 0,
          "Modulator 1 velocity to level" },
        { "FmOperatorPair", 0, "M2Ratio", 4, "Mod2 Ratio", 0.5f, "FmOperatorPair", 2, 0, 0, "Modulator 2 coarse tune" },
        { "FmOperatorPair", 0, "M2Depth", 6, "Mod2 Depth", 0.5f, "FmOperatorPair", 1, 0, 0, "Modulator 2 level" },
        { "ModalBody", 0, "Damping", 1, "Damping", 0.95f, "ModalBody", 1, 0, 0, "e.g. String thickness" },
        { "ModalBody", 0, "Inharmonic", 2, "Inharmonic", 0.0f, "ModalBody", 1, 0, 0, "Harmonic stretch amount" },
        { "ModalBody", 0, "Content", 3, nullptr, 0.0f, nullptr, 0, text },
        { "SamplePlayer", 0, "Pitch", 3, "Pitch", 0.5f, "SamplePlayer", 4 },
        { "SamplePlayer", 0, "VelPitch", 4, "Velocity To Pitch", 0.5f, "SamplePlayer", 2 },
        { "SamplePlayer", 0, "Pos_000", 6, nullptr, 0.0f, nullptr, 0, text },
        { "DrawbarOrgan", 0, "Drawbar3", 2, "8'", 1.0f, "DrawbarOrgan", 1 },
        { "DrawbarOrgan", 0, "Drawbar7", 6, "1 3/5'", 0.0f, "DrawbarOrgan", 1 },
        { "DrawbarOrgan", 0, "KeyClick", 10, "Key Click", 0.0f, "DrawbarOrgan", 3 },
        { "WindVoice", 0, "VibAT", 6, "AT>Vib", 0.4f, "WindVoice", 3 },
        { "WindVoice", 0, "VelLevel", 10, "Vel>Level", 0.25f, "WindVoice", 3 },
        { "WindVoice", 0, "Nose", 13, "Nose", 0.5f, "WindVoice", 4 },
    });
}

// The drum synthesizer's one-row table: empty id, label and help, and the reserved field set to an empty text.
TEST (CatalogueVoice, DrumTableOfOneEmptyRow)
{
    const SourceGroup* drums = group ("Zividir");
    // Has to stop the test on failure, since the next line dereferences the pointer.
    ASSERT_NE (drums, nullptr);
    const T4ParameterInfo& r = parameterTable (*drums, 0)->rows[0];
    EXPECT_STREQ (r.name, "");
    EXPECT_STREQ (r.label, "");
    EXPECT_STREQ (r.description, "");
    EXPECT_EQ (r.flags, 3);
    // A null pointer and a pointer to an empty text are different states of this field, so the
    // pointer is checked before the text.
    ASSERT_NE (r.reserved, nullptr);
    EXPECT_STREQ (static_cast<const char*> (r.reserved), "");
    // Compares addresses: the row must point to the same type object that the lookup returns, not
    // to an equal copy.
    EXPECT_EQ (r.type, typeOf ("Zividir", 42));
}

TEST (CatalogueVoice, PlaceholderItemsStayItems)
{
    const qdParameterType* sixItems = typeOf ("Zividir", 27);
    const qdParameterType* emptyLast = typeOf ("Zividir", 26);
    ASSERT_NE (sixItems, nullptr);
    ASSERT_NE (emptyLast, nullptr);
    // The integer range is the highest step, one less than the number of items: six items give 5,
    // sixteen give 15.
    EXPECT_EQ (sixItems->getIntRange(), 5);
    EXPECT_EQ (emptyLast->getIntRange(), 15);
    EXPECT_EQ (parameterTypeTestSupport::display (*emptyLast, 1.0f), "");
    // Value 14/15 falls on item index 14, whose text is "15". If the empty last item were dropped,
    // the range would shrink to 14 and the value 1.0 would show this text instead of an empty one.
    EXPECT_EQ (parameterTypeTestSupport::display (*emptyLast, 14.0f / 15.0f), "15");
}

// The optional last two fields of an entry are the texts typed to get back to the two ends. Type
// 14 of "AnaloguePoly" shows "Tri" and "1% Pulse" but is typed as 0 and 300. Expected texts with
// no unit after them end in a space, as in "Off ", while "10.0 ms" has none.
TEST (CatalogueVoice, TypeKindsAtTheirRangeEnds)
{
    // Types that describe their value in words read back plain numbers.
    expectEnds ({
        { "VintageBassline", 1, "-100 %", "+100 %" },
        { "VintageBassline", 2, "0 %", "100 %" },
        { "VintageBassline", 3, "Off ", "On " },
        { "VintageBassline", 4, "-Inf dB", "+6.0 dB" },
        { "VintageBassline", 5, "Free ", "180 Degr " },
        { "VintageBassline", 6, "10.0 ms", "2.00 s" },
        { "VintageBassline", 9, "0.0 dB", "48.0 dB" },
        { "VintageBassline", 11, "0 ", "12 " },
        { "VintageBassline", 13, "Gain 100% ", "Freq 100% ", "0", "1" },
        { "VintageBassline", 14, "100% Soft ", "100% Hard ", "0", "1" },
        { "VintageBassline", 15, "Saw Oct ", "Sine ", "0", "1" },
        { "Tremolo", 1, "0.25 Hz", "13.00 Hz" },
        { "Tremolo", 2, "8/4 ", "16 " },
        { "ElectricPianoModel", 1, "100% Hard ", "100% Soft ", "0", "100" },
        { "ElectricPianoModel", 2, "El-Static ", "El-Magnetic ", "0", "100" },
        { "ElectricPianoModel", 12, "0 semi", "60 semi" },
        { "ElectricPianoModel", 13, "100 ms", "20.0 s" },
        { "ElectricPianoModel", 23, "0.1 mm", "10.0 mm" },
        { "AnaloguePoly", 1, "1.00 ms", "100 s" },
        { "AnaloguePoly", 2, "0.00s fadeout ", "20.00s fadein " },
        { "AnaloguePoly", 3, "0.01 Hz", "20.00 Hz" },
        { "AnaloguePoly", 12, "-12.00 ", "12.00 " },
        { "AnaloguePoly", 14, "Tri ", "1% Pulse ", "0", "300" },
        { "AnaloguePoly", 26, "0 degrees", "360 degrees" },
        { "Zividir", 1, "-Inf dB", "+12.0 dB" },
        { "Zividir", 5, "30 Hz", "80 Hz" },
        { "Zividir", 13, "80 Hz", "14000 Hz" },
        { "Zividir", 15, "Mode 1 ", "Mode 6 " },
        // "ms" reads as a milli prefix, so the top time is typed without its unit.
        { "Zividir", 41, "Off ", "2000 ms", "1", "2000" },
        { "FmOperatorPair", 2, "0 ", "32 " },
        { "ModalBody", 1, "0 %", "100 %" },
        { "SamplePlayer", 3, "10 %", "1000 %" },
        { "SamplePlayer", 4, "-24.00 semi", "+24.00 semi" },
        { "DrawbarOrgan", 1, "0 ", "8 " },
        { "DrawbarOrgan", 3, "Off ", "On " },
        { "WindVoice", 1, "Poly ", "Mono " },
        { "WindVoice", 2, "-2 ", "+2 " },
        { "WindVoice", 4, "-100 %", "+100 %" },
        { "WindVoice", 5, "2.75 Hz", "11.0 Hz" },
    });
}
} // namespace
