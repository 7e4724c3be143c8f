/*
 * Checks the text a control row shows for a position, first through a built table and then on rows
 * assigned by hand. The row's display style, its targets and the value passed in decide the text;
 * a value of -1 asks for the row's present position. The other cases cover styles that ignore the
 * passed value, rows that have nothing to show, and buffers too short for the whole text.
 */
#include "FakeControlEngine.h"

#include "engine/PartDispatchId.h"
#include "engine/controls/ControlTable.h"
#include "engine/controls/EffectRelativeId.h"

#include <gtest/gtest.h>

#include <string>

using controls_test::FakeControlEngine;
using controls_test::textOf;

namespace
{
// Gives each test its own type 102 table over six parts. The patch text is stored before the
// build, so it is already there when the rows are made.
class InstrumentTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controls_test::makeInstrumentPatch (engine, { 1, 11, 21, 31, 41, 51 });
        engine.texts.setPatchText (-6, "Split/Dual");
        engine.build (table, 102);
    }

    FakeControlEngine engine;
    ControlTable table;
};

TEST_F (InstrumentTexts, SectionAndEnsembleTexts)
{
    // Asking for a text does not need the row to be moved first. At 0.495 the pan is about 0.6 of
    // a step left of centre and rounds to L1. The time scale is not linear: 0.25, 0.5 and 1.0 give
    // 250 ms, 1 s and 32 s. Row 281 shows 100 % at its end although its range stops at 0.4,
    // because the percentage is that of the position.
    const struct
    {
        int id;
        float value;
        const char* text;
    } cases[] = {
        { 256, 0.5f, "+0.0 dB" }, { 256, 1.0f, "+12.0 dB" }, { 256, 0.005f, "-oo" },    { 257, 1.0f, "R64" },
        { 257, 0.5f, "<C>" },     { 257, 0.495f, "L1" },     { 277, 0.25f, "250 ms" },  { 277, 0.5f, "1.00 s" },
        { 277, 1.0f, "32.00 s" }, { 278, 0.25f, "250 ms" },  { 279, 0.5f, "Frmnt +0" }, { 280, 0.25f, "25 %" },
        { 281, 1.0f, "100 %" },   { 284, 0.0f, "0 %" },      { 258, 1.0f, "+4" },       { 274, 0.5f, "Knob1 0.50" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textOf (table, c.id, c.value, engine), c.text) << c.id << " at " << c.value;
}

TEST_F (InstrumentTexts, MinusOneShowsThePresentPosition)
{
    engine.setControl (table, 257, 1.0f);
    EXPECT_EQ (textOf (table, 257, -1.0f, engine), "R64");
    engine.setControl (table, 280, 0.37f);
    EXPECT_EQ (textOf (table, 280, -1.0f, engine), "37 %");
}

TEST_F (InstrumentTexts, TextsCutToTheBuffer)
{
    // Room for three characters and the terminator, so "+12.0 dB" is cut to "+12".
    char small[4] = "xyz";
    table.getControlText (256, small, sizeof (small), 1.0f, engine);
    EXPECT_STREQ (small, "+12");
    char none[1] = { 'x' };
    // Id 300 is past the table's last row, 284, so a dash is due; with one byte only the
    // terminator fits.
    table.getControlText (300, none, sizeof (none), 1.0f, engine);
    EXPECT_EQ (none[0], 0);
}

TEST (ControlTexts, DisplayStyles)
{
    FakeControlEngine engine;
    engine.makePart (2, MorrowElement::sampleKind);
    engine.makePart (3, MorrowElement::sampleKind);
    engine.set (2, PartParameterId::attack, 0.25f);
    engine.set (3, PartParameterId::attack, 0.35f);
    engine.texts.setPatchText (-5, "Body");

    // Style 1 is signed, 2 * 0.25 - 1 = -50 %. Styles 2 and 4 put a name in front, and the label
    // row, assigned without one, takes the patch text. Style 6 shows the parameter's own text for
    // one target but a percentage for two. Styles 9 and -4 are unknown and fall back to a
    // percentage.
    const struct
    {
        int style;
        int targets; // 1: part 2 only, 2: parts 2 and 3, 0: the label row of global 15
        float value;
        const char* text;
    } cases[] = {
        { 0, 2, 0.254f, "25 %" },       { 1, 2, 0.25f, "-50 %" },      { 1, 2, 1.0f, "100 %" },
        { 2, 2, 0.5f, "Mix: 50 %" },    { 3, 2, 0.25f, "250 ms" },     { 4, 0, 0.5f, "Body: Knob2 0.50" },
        { 4, 2, 0.25f, "Mix: 250 ms" }, { 5, 0, 0.75f, "Knob2 0.75" }, { 6, 1, 0.25f, "250 ms" },
        { 6, 2, 0.25f, "25 %" },        { 9, 2, 0.5f, "50 %" },        { -4, 2, 0.5f, "50 %" },
    };
    for (const auto& c : cases)
    {
        MorrowControl row;
        const int parts[] = { 2, 3 };
        if (c.targets == 0)
            row.assign (engine, c.style, nullptr, 0, 15, ControlRowKind::label, nullptr, -1, 0.0f, 1.0f, -1.0f);
        else
            row.assign (engine, c.style, parts, c.targets, toInt (PartParameterId::attack), ControlRowKind::normal,
                        "Mix", -1, 0.0f, 1.0f, -1.0f);
        // The filler makes a call that writes nothing show up as a mismatch.
        char text[64] = "untouched";
        row.getText (text, sizeof (text), c.value, engine);
        EXPECT_STREQ (text, c.text) << "style " << c.style;
    }
}

TEST (ControlTexts, StoredDecibelsAlwaysShowTheRowPosition)
{
    FakeControlEngine engine;
    engine.makePart (5, MorrowElement::effectKind, false, EffectId::parametricEq);
    engine.set (5, storedIdOf (PartDispatchId::effectParameterFirst) + 2, 0.5f);
    MorrowControl row;
    const int parts[] = { 5 };
    row.assign (engine, 7, parts, 1, storedIdOf (PartDispatchId::effectParameterFirst) + 2, ControlRowKind::normal,
                "EQ Low Mid", -1, 0.2f, 0.8f, -1.0f);

    // The text follows 24 * (position - 0.5): 0.75 gives 6.0 dB. The range ends at 0.8, yet
    // position 1.0 shows the full 12.0 dB, so the parameter's value is not what is printed. At
    // 0.4996 the result is about -0.01, which must appear as 0.0 without a minus sign.
    const struct
    {
        float position;
        const char* text;
    } cases[] = {
        { 0.5f, "0.0 dB" }, { 1.0f, "12.0 dB" }, { 0.0f, "-12.0 dB" }, { 0.75f, "6.0 dB" }, { 0.4996f, "0.0 dB" }
    };
    for (const auto& c : cases)
    {
        engine.apply (row, c.position);
        char text[32];
        row.getText (text, sizeof (text), 0.123f, engine); // the passed value plays no part
        EXPECT_STREQ (text, c.text) << c.position;
    }
}

TEST (ControlTexts, RowsWithoutParametersShowADash)
{
    FakeControlEngine engine;
    engine.makePart (7, MorrowElement::sampleKind);
    MorrowControl row;
    const int parts[] = { 7 };
    // An effect-relative id on a part that is not an effect part: the target has no parameter.
    row.assign (engine, 3, parts, 1, toInt (EffectRelativeId::modulationDepth), ControlRowKind::normal, "ModFX Depth",
                -1, 0.0f, 1.0f, -1.0f);
    char text[32];
    row.getText (text, sizeof (text), 0.5f, engine);
    EXPECT_STREQ (text, "-");

    // A row that was never assigned must also answer with a dash, so callers need not check it
    // first.
    MorrowControl never;
    never.getText (text, sizeof (text), 0.5f, engine);
    EXPECT_STREQ (text, "-");
}
} // namespace
