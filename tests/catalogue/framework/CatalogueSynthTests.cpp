/*
 * Checks the synthesizer groups mainly through their type objects, because of the groups listed
 * here only FormantShifter has a parameter table. Counts, rows and end texts go through the shared
 * helpers, while choice lists and one measured curve are read from the type objects directly. Type
 * numbers count from 1 within their module, so inserting a type shifts the numbers used in these
 * lists.
 */
#include "tests/catalogue/framework/CatalogueTestSupport.h"

#include <gtest/gtest.h>

// The synthesizer engine groups and the formant shifter.
namespace
{
using namespace catalogueTestSupport;

// An empty last field is a check too: it says that the group has no tables at all, so a table
// added to such a group fails here.
TEST (CatalogueSynth, TypeAndRowCounts)
{
    expectCounts ({
        { "ModulationSynth", 15, 36, {} },
        { "ChordSynth", 16, 25, {} },
        { "LayeredSynth", 18, 46, {} },
        { "FormantShifter", 20, 5, { 6 } },
        { "ThreeOscSynth", 22, 25, {} },
        { "StepSeqSynth", 23, 49, {} },
    });
}

// KeyFormant and Test point at the same type object, number 5. Test is the last of the table's six
// rows.
TEST (CatalogueSynth, RowsAcrossTheTables)
{
    [[maybe_unused]] const int32_t text = textGroup;
    [[maybe_unused]] const int32_t button = buttonGroup;
    expectRows ({
        { "FormantShifter", 0, "Poly", 2, "Polyphonic", 0.0f, "FormantShifter", 3 },
        { "FormantShifter", 0, "KeyFormant", 4, "Key>Formant", 1.0f, "FormantShifter", 5 },
        { "FormantShifter", 0, "Test", 5, "Test", 0.0f, "FormantShifter", 5 },
    });
}

TEST (CatalogueSynth, LoadBuiltListsGiveTheirItems)
{
    // The expected steps are one less than the number of items, so 15 steps stand for 16 items,
    // and 129 for 130. A type without a list has 0 steps.
    struct Case
    {
        const char* module;
        int n;
        int steps;
    };
    const Case cases[] {
        { "ModulationSynth", 1, 15 },
        { "ModulationSynth", 3, 3 },
        { "LayeredSynth", 40, 35 },
        { "LayeredSynth", 42, 3 },
        { "LayeredSynth", 46, 14 },
        { "StepSeqSynth", 49, 129 },
        // Empty items count as items.
        { "LayeredSynth", 7, 27 },
        // Built without a list.
        { "ModulationSynth", 2, 0 },
    };
    for (const auto& c : cases)
    {
        const qdParameterType* t = typeOf (c.module, c.n);
        ASSERT_NE (t, nullptr) << c.module << " " << c.n;
        EXPECT_EQ (t->getIntRange(), c.steps) << c.module << " " << c.n;
    }
    // With 27 steps, 2/27 is the position of the item at index 2, which is empty and must show as
    // an empty text.
    EXPECT_EQ (parameterTypeTestSupport::display (*typeOf ("LayeredSynth", 7), 2.0f / 27.0f), "");
}

// The measured curve whose last segment climbs from 30 s to 3600 s within the last hundredth.
TEST (CatalogueSynth, MeasuredCurveWithSteepLastSegment)
{
    const qdParameterType* curve = typeOf ("ThreeOscSynth", 3);
    ASSERT_NE (curve, nullptr);
    EXPECT_NEAR (curve->toPlain (0.99f), 30.0f, 0.05f);
    EXPECT_NEAR (curve->toPlain (1.0f), 3600.0f, 0.01f);
    // Halfway between 0.99 and 1 the straight segment gives 30 + 0.5 * (3600 - 30) = 1815. The
    // slope is about 357000 per unit, so a tolerance of 5 allows an input error of only about
    // 0.000014.
    EXPECT_NEAR (curve->toPlain (0.995f), 1815.0f, 5.0f);
}

// Choice types show their first and last items here, numeric types their limits with the unit. For
// type 39 of LayeredSynth the null keeps "10.00 ms" as the text to parse for 0, while "5000" is
// parsed for 1 in place of "OFF".
TEST (CatalogueSynth, TypeKindsAtTheirRangeEnds)
{
    expectEnds ({
        { "ModulationSynth", 1, "None ", "Random4 " },
        { "ModulationSynth", 6, "-36 ", "+36 " },
        { "ModulationSynth", 8, "0.00 s", "12.00 s" },
        // 0.025 s shows rounded to 0.03.
        { "ModulationSynth", 15, "0.03 s", "5.00 s", "0.025", nullptr },
        { "ModulationSynth", 23, "40.00 Hz", "20000.00 Hz" },
        { "ModulationSynth", 24, "Off ", "On " },
        { "ModulationSynth", 26, "0 %", "100 %" },
        { "ModulationSynth", 27, "-100 %", "+100 %" },
        { "ChordSynth", 1, "0.00 s", "12.00 s" },
        { "ChordSynth", 4, "0.10 Hz", "30.00 Hz" },
        { "ChordSynth", 6, "8/4 ", "32 " },
        { "ChordSynth", 7, "0 ", "12 " },
        { "ChordSynth", 9, "-7.00 semi", "+7.00 semi" },
        { "ChordSynth", 12, "0.01 s", "5.00 s" },
        { "ChordSynth", 19, "Off ", "On " },
        { "ChordSynth", 21, "0 %", "100 %" },
        { "ChordSynth", 25, "50.00 Hz", "3000.00 Hz" },
        { "LayeredSynth", 1, "Legato ", "Poly " },
        { "LayeredSynth", 2, "2 Notes", "16 Notes" },
        { "LayeredSynth", 10, "0 %", "100 %" },
        { "LayeredSynth", 11, "0.00 ", "10.00 " },
        { "LayeredSynth", 19, "-100 %", "+100 %" },
        { "LayeredSynth", 20, "L 64 ", "R 64 " },
        { "LayeredSynth", 21, "-Inf dB", "+6.0 dB" },
        { "LayeredSynth", 22, "0.25 Hz", "13.00 Hz" },
        { "LayeredSynth", 30, "10.00 ms", "10000.00 ms" },
        // The top shows the copied special text.
        { "LayeredSynth", 39, "10.00 ms", "OFF", nullptr, "5000" },
        { "LayeredSynth", 43, "Off ", "On " },
        { "FormantShifter", 1, "-Inf dB", "0.0 dB" },
        { "FormantShifter", 2, "Relative ", "Absolute " },
        { "FormantShifter", 3, "Off ", "On " },
        { "FormantShifter", 4, "-12.00 ", "+12.00 " },
        { "FormantShifter", 5, "0 %", "100 %" },
        { "ThreeOscSynth", 1, "0.00 s", "25.00 s" },
        { "ThreeOscSynth", 7, "0.10 Hz", "50.00 Hz" },
        { "ThreeOscSynth", 8, "8/4 ", "16 " },
        { "ThreeOscSynth", 9, "0 ", "12 " },
        { "ThreeOscSynth", 10, "-7.00 semi", "+7.00 semi" },
        { "ThreeOscSynth", 19, "Off ", "On " },
        { "ThreeOscSynth", 21, "0 %", "100 %" },
        { "ThreeOscSynth", 25, "0.00 ", "0.20 " },
        { "StepSeqSynth", 1, "0.00 s", "5.00 s" },
        { "StepSeqSynth", 2, "0.00 s", "18.00 s" },
        { "StepSeqSynth", 11, "40.00 Hz", "20000.00 Hz" },
        { "StepSeqSynth", 12, "0 ", "12 " },
        { "StepSeqSynth", 13, "Arp ", "Step Seq " },
        { "StepSeqSynth", 28, "Off ", "8 " },
        { "StepSeqSynth", 29, "-48.00 semi", "48.00 semi" },
        { "StepSeqSynth", 32, "Off ", "On " },
        { "StepSeqSynth", 34, "0 %", "100 %" },
        { "StepSeqSynth", 36, "-100 %", "+100 %" },
        { "StepSeqSynth", 43, "0.02 Hz", "500.00 Hz" },
        { "StepSeqSynth", 49, "C0 ", "None " },
    });
}
} // namespace
