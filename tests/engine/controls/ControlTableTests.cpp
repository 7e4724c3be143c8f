/*
 * Drives control rows through a fake engine and checks the part parameters they end up writing.
 * Where starting values matter, a test stores them before it builds a table or assigns a single
 * row, because the row takes its bases from the engine at that moment; only then does it move the
 * row and read the engine back. Table rows are reached by ids that start at 256. The tests cover
 * the law that turns one position into many target values, the rows that invert or crossfade, and
 * the limits on ids, positions, selector codes and target counts.
 */
#include "FakeControlEngine.h"

#include "engine/controls/ControlPartLists.h"
#include "engine/controls/ControlTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using controls_test::FakeControlEngine;

namespace
{
// A patch that every row set finds parts in: sounding parts of several kinds, the effect parts the
// builders look for, and muted parts among them.
void makeRichPatch (FakeControlEngine& engine)
{
    engine.fillPatchValues();
    for (int p : { 1, 2, 3, 5, 7, 9, 11, 13, 15, 21, 23 })
        engine.makePart (p, MorrowElement::sampleKind);
    engine.makePart (6, MorrowElement::fmKind);
    engine.makePart (8, MorrowElement::wavetableKind);
    engine.makePart (10, MorrowElement::sampleKind, true);
    engine.makePart (30, MorrowElement::effectKind, false, EffectId::parametricEq);
    engine.makePart (31, MorrowElement::effectKind, false, EffectId::nuDelay);
    engine.makePart (32, MorrowElement::effectKind, false, EffectId::roomReverb);
    engine.makePart (33, MorrowElement::effectKind, false, EffectId::compressor);
    engine.makePart (34, MorrowElement::effectKind, false, EffectId::timbre);
    engine.makePart (35, MorrowElement::effectKind, false, EffectId::volume);
    engine.makePart (4, MorrowElement::effectKind, false, EffectId::rotarySpeaker2);
    engine.makePart (14, MorrowElement::effectKind, false, EffectId::tubeDrive);
    for (int p : { 57, 58, 59, 60, 61, 62 })
        engine.makePart (p, MorrowElement::effectKind, false, EffectId::nuDelay);
    // Selector codes of program type 7 that pick parts; the LFO mode picks part 1's LFO.
    for (int g : { 126, 127, 128, 129, 130, 131, 132, 134 })
        engine.set (0, g, 1.5f / 7.9f);
    // The extra half in each numerator puts the value midway between two steps: 9.5f / 15.9f
    // scaled back by 15.9 is 9.5, so float rounding cannot tip it into a neighbouring step.
    engine.set (GlobalParameterId::quickEditScale4, 9.5f / 15.9f);
    engine.set (GlobalParameterId::quickEditScale5, 9.5f / 15.9f);
    engine.set (GlobalParameterId::quickEditScale6, 3.5f / 5.9f);
    engine.set (GlobalParameterId::quickEditMode6, 4.5f / 6.9f);
}

// Picks the rows for which returning to neutral can restore the patch. A row whose mean lies
// outside its own range has no position that stands for the untouched values, so the test below
// leaves it out.
bool insideRange (const MorrowControl& row)
{
    // A scale of zero or more marks a row in relative mode, which moves around its mean by a gain;
    // rows assigned with -1 work by range instead.
    if (row.getScale() >= 0.0f)
        return true;
    // The two ends are sorted first because a row may run backwards, with its minimum above its
    // maximum.
    const float low = std::min (row.getMinimum(), row.getMaximum());
    const float high = std::max (row.getMinimum(), row.getMaximum());
    return row.getMean() >= low && row.getMean() <= high;
}

class EveryProgramType : public ::testing::TestWithParam<int>
{
};

// Moves each usable row to both ends and back to where it started, then expects every target at
// its base again. This holds only if a move is worked out from the stored bases: scaling the
// present values would leave everything at 0 after the first move.
TEST_P (EveryProgramType, NeutralPositionRestoresThePatchValues)
{
    FakeControlEngine engine;
    makeRichPatch (engine);
    ControlTable table;
    engine.build (table, GetParam());

    // Counts the rows that reached the checks, since a build that yields only skipped rows would
    // otherwise pass without testing anything.
    int checkedRows = 0;
    for (int id = 256; id < 256 + table.rowCount(); ++id)
    {
        const MorrowControl* row = table.row (id);
        if (! row->isInUse() || row->getTargetCount() == 0 || ! insideRange (*row))
            continue;
        // Must be read before the loop, because setControl changes the value that getValue
        // returns.
        const float neutral = row->getValue();
        for (float x : { 0.0f, 1.0f, 0.3f, neutral })
            ASSERT_TRUE (engine.setControl (table, id, x));

        for (int i = 0; i < row->getTargetCount(); ++i)
        {
            const auto& t = row->getTarget (i);
            // Such a target has no engine value to compare, though it still counts among the row's
            // targets.
            if (t.parameter == MorrowControlTarget::noParameter)
                continue;
            EXPECT_NEAR (engine.get (t.part, t.parameter), t.base, 1e-5f) << "control " << id << " target " << i;
            // The row keeps its own copy of what it last set, which has to agree with the engine.
            EXPECT_NEAR (t.current, t.base, 1e-5f);
        }
        ++checkedRows;
    }
    EXPECT_GT (checkedRows, 0);
}

// Each type listed here must give at least one checkable row, or the count at the end of the test
// fails.
INSTANTIATE_TEST_SUITE_P (ControlTable, EveryProgramType,
                          ::testing::Values (7, 8, 11, 12, 13, 14, 16, 100, 101, 102, 103, 0, 42));

TEST (ControlTable, RangeEndsDriveEveryTargetToTheEnds)
{
    FakeControlEngine engine;
    controls_test::makeInstrumentPatch (engine, { 1, 11, 21, 31, 41, 51 });
    const float ages[] = { 0.1f, 0.15f, 0.2f, 0.05f, 0.3f, 0.25f };
    int i = 0;
    for (int p : { 1, 11, 21, 31, 41, 51 })
        engine.set (p, PartParameterId::randomPitch, ages[i++]);
    ControlTable table;
    engine.build (table, 102);

    const MorrowControl& crescendo = *table.row (277);
    ASSERT_EQ (crescendo.getTargetCount(), 6);

    // The comparison is exact on purpose: at either end of a full range the targets meet at
    // precisely 1 or 0, however far apart their bases were.
    engine.setControl (table, 277, 1.0f);
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ (engine.get (crescendo.getTarget (t).part, 126), 1.0f);
    engine.setControl (table, 277, 0.0f);
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ (engine.get (crescendo.getTarget (t).part, 126), 0.0f);

    // A range that ends below 1 stops short of 1 by the same law.
    engine.setControl (table, 281, 1.0f); // "Age", 0-0.4
    const MorrowControl& age = *table.row (281);
    ASSERT_LT (age.getMean(), 0.4f);
    for (int n = 0; n < 6; ++n)
    {
        const auto& t = age.getTarget (n);
        // The target covers the same fraction of its headroom as the row does of its own. With a
        // mean of 0.175 and a base of 0.1, the fraction is 0.225 / 0.825, about 0.273, and the
        // target ends near 0.1 + 0.9 * 0.273 = 0.345.
        const float expected = t.base + (1.0f - t.base) * (0.4f - age.getMean()) / (1.0f - age.getMean());
        EXPECT_NEAR (engine.get (t.part, 74), std::clamp (expected, 0.0f, 1.0f), 1e-6f);
    }
}

TEST (ControlTable, MovingUpPullsTowardOneByHeadroomAndDownScalesTowardZero)
{
    FakeControlEngine engine;
    engine.set (GlobalParameterId::assignable1, 0.25f);
    engine.set (GlobalParameterId::assignable2, 0.6f);
    MorrowControl row;
    const int parts[] = { 0, 0 };
    // Both targets sit on part 0 and differ only in parameter: the second id goes to the second
    // target. The mean is (0.25 + 0.6) / 2 = 0.425, which is also the starting position.
    row.assign (engine, 0, parts, 2, toInt (GlobalParameterId::assignable1), ControlRowKind::normal, "Two",
                toInt (GlobalParameterId::assignable2), 0.0f, 1.0f, -1.0f);

    ASSERT_FLOAT_EQ (row.getMean(), 0.425f);
    ASSERT_FLOAT_EQ (row.getValue(), 0.425f);

    // Each target gains half of its own headroom: 0.25 + 0.5 * 0.75 = 0.625 and 0.6 + 0.5 * 0.4 =
    // 0.8.
    engine.apply (row, 0.425f + 0.5f * 0.575f); // half the headroom
    EXPECT_FLOAT_EQ (engine.get (0, 14), 0.625f);
    EXPECT_FLOAT_EQ (engine.get (0, 15), 0.8f);

    // The bases are halved, not the values of the previous move: 0.25 becomes 0.125, where halving
    // the present 0.625 would give 0.3125.
    engine.apply (row, 0.2125f); // half the mean
    EXPECT_FLOAT_EQ (engine.get (0, 14), 0.125f);
    EXPECT_FLOAT_EQ (engine.get (0, 15), 0.3f);
}

TEST (ControlTable, RelativeModeScalesTheMoveAroundTheMean)
{
    FakeControlEngine engine;
    engine.fillPatchValues();
    engine.set (GlobalParameterId::assignable1, 0.4f);
    engine.set (GlobalParameterId::quickEditScale1, 0.5f); // the gain of label row 256 under program types 11 and 13
    engine.set (GlobalParameterId::assignable2, 0.3f);
    engine.set (GlobalParameterId::quickEditScale2, 0.0f);
    ControlTable table;
    engine.build (table, 11);

    ASSERT_FLOAT_EQ (table.row (256)->getScale(), 0.5f);
    ASSERT_FLOAT_EQ (table.row (256)->getValue(), 0.4f);
    engine.setControl (table, 256, 0.9f); // d = 0.4 + 0.5 * 0.5 = 0.65
    EXPECT_NEAR (engine.get (0, 14), 0.65f, 1e-6f);

    // Here d = 0.3 + 0 * (1.0 - 0.3) = 0.3, so the target keeps its base even with the row at its
    // end.
    engine.setControl (table, 257, 1.0f); // a gain of 0 moves nothing
    EXPECT_FLOAT_EQ (engine.get (0, 15), 0.3f);
}

// The stored parameter is a mute flag while the row reads as "on", so both directions are
// inverted: the build turns mute 0 into position 1, and a move to 0 writes mute 1.
TEST (ControlTable, OnRowsRunFromOneToZero)
{
    FakeControlEngine engine;
    makeRichPatch (engine);
    engine.set (62, PartParameterId::mute, 0.0f);
    ControlTable table;
    engine.build (table, 7);

    // Ties the id to the expected row, so a shifted row set fails here rather than in the value
    // checks. Wrapping the name in std::string compares the text and not the pointers.
    ASSERT_EQ (std::string (table.row (312)->getName()), "Rev On");
    EXPECT_FLOAT_EQ (table.row (312)->getValue(), 1.0f); // unmuted: the row starts at 1
    engine.setControl (table, 312, 0.0f);
    EXPECT_EQ (engine.get (62, 0), 1.0f);
    engine.setControl (table, 312, 1.0f);
    EXPECT_EQ (engine.get (62, 0), 0.0f);
}

struct CrossfadeCase
{
    float x;
    float first, second, third; // for bases 0.4, 0.6, 0.9
};

TEST (ControlTable, CrossfadeMovesTheFirstTargetAgainstTheOthers)
{
    // The side that falls is scaled and the side that rises gets a fixed offset. At 0.75 the first
    // target is multiplied by 2 * (1 - 0.75) = 0.5, and the others gain (0.75 - 0.5) / 4 = 0.0625.
    // At 1.0 the offset is 0.125, so the base of 0.9 would reach 1.025 and is held at 1. Below 0.5
    // the roles swap.
    const CrossfadeCase cases[] = {
        { 0.5f, 0.4f, 0.6f, 0.9f },   { 0.75f, 0.4f * 0.5f, 0.6f + 0.0625f, 0.9f + 0.0625f },
        { 1.0f, 0.0f, 0.725f, 1.0f }, { 0.25f, 0.4f + 0.0625f, 0.3f, 0.45f },
        { 0.0f, 0.525f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // A new engine and row for each case keep the bases at 0.4, 0.6 and 0.9, untouched by the
        // case before.
        FakeControlEngine engine;
        const int parts[] = { 1, 11, 21 };
        engine.set (1, PartParameterId::outputLevel, 0.4f);
        engine.set (11, PartParameterId::outputLevel, 0.6f);
        engine.set (21, PartParameterId::outputLevel, 0.9f);
        MorrowControl row;
        row.assign (engine, 2, parts, 3, toInt (PartParameterId::outputLevel), ControlRowKind::crossfade, "Osc Mix", -1,
                    0.0f, 1.0f, -1.0f);
        // A crossfade rests at the middle whatever its targets hold; the average of these bases
        // would be about 0.633.
        ASSERT_EQ (row.getValue(), 0.5f);
        ASSERT_EQ (row.getMean(), 0.5f);

        engine.apply (row, c.x);
        EXPECT_NEAR (engine.get (1, 139), c.first, 1e-6f) << c.x;
        EXPECT_NEAR (engine.get (11, 139), c.second, 1e-6f) << c.x;
        EXPECT_NEAR (engine.get (21, 139), c.third, 1e-6f) << c.x;
    }
}

TEST (ControlTable, CrossfadeWithOneTargetMovesNothingAndOnlyThreeTargetsTakePart)
{
    FakeControlEngine engine;
    MorrowControl single;
    const int one[] = { 1 };
    single.assign (engine, 2, one, 1, toInt (PartParameterId::outputLevel), ControlRowKind::crossfade, "X", -1, 0.0f,
                   1.0f, -1.0f);
    // With nothing to fade against there is no write, yet the row still remembers its new
    // position.
    engine.apply (single, 0.9f);
    EXPECT_TRUE (engine.writes.empty());
    EXPECT_EQ (single.getValue(), 0.9f);

    MorrowControl four;
    const int parts[] = { 1, 11, 21, 31 };
    four.assign (engine, 2, parts, 4, toInt (PartParameterId::outputLevel), ControlRowKind::crossfade, "X", -1, 0.0f,
                 1.0f, -1.0f);
    // The fourth part is accepted as a target but never written, so exactly three writes are
    // expected.
    engine.apply (four, 0.9f);
    EXPECT_EQ (engine.writes.size(), 3u);
    EXPECT_TRUE (engine.writesTo (31, 139).empty());
}

TEST (ControlTable, IdsOutsideTheTableOrRowsNotInUseChangeNothing)
{
    FakeControlEngine engine;
    makeRichPatch (engine);
    engine.set (GlobalParameterId::quickEditScale6, 0.0f); // LFO mode 0: row 279 is not built
    ControlTable table;
    engine.build (table, 7);
    // Drops whatever was logged so far, so that the final check sees only writes made by the
    // refused calls.
    engine.writes.clear();

    // Type 7 has 70 rows, ids 256 to 325. So 255 and 326 lie just outside, while 279 and 321 are
    // inside but not in use. The integer limits are there because subtracting 256 from the
    // smallest int would overflow.
    for (int id : { -1, 0, 255, 279, 321, 326, 400, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        EXPECT_FALSE (engine.setControl (table, id, 0.7f)) << id;
        char text[32] = "untouched";
        table.getControlText (id, text, sizeof (text), 0.7f, engine);
        EXPECT_STREQ (text, "-") << id;
    }
    EXPECT_TRUE (engine.writes.empty());

    // Type 102 has 29 rows, which makes 256 + 28 = 284 the last id that works.
    engine.build (table, 102);
    engine.writes.clear();
    EXPECT_FALSE (engine.setControl (table, 256 + 29, 0.5f)); // past the row count of the type
    EXPECT_TRUE (engine.setControl (table, 256 + 28, 0.5f));
}

TEST (ControlTable, ClearingLeavesNoRowInUse)
{
    FakeControlEngine engine;
    makeRichPatch (engine);
    ControlTable table;
    engine.build (table, 7);
    ASSERT_EQ (table.rowCount(), 70);
    table.clear();
    EXPECT_EQ (table.rowCount(), 0);
    // After clear there is no row to point at, so row returns null. That differs from a row inside
    // the count that is merely not in use, which can still be asked.
    EXPECT_EQ (table.row (256), nullptr);
    EXPECT_FALSE (engine.setControl (table, 256, 0.5f));
}

TEST (ControlTable, RebuildingForAnotherTypeLeavesNoRowOfTheOldSet)
{
    FakeControlEngine engine;
    makeRichPatch (engine);
    ControlTable table;
    engine.build (table, 7);
    // Id 256 was live under type 7 and still lies within the 16 rows of type 103, so a build that
    // failed to reset it would leave the old row answering.
    engine.build (table, 103); // id 256 is not in use under type 103
    ASSERT_EQ (table.rowCount(), 16);
    EXPECT_FALSE (table.row (256)->isInUse());
    EXPECT_FALSE (engine.setControl (table, 256, 0.5f));
}

TEST (ControlTable, PositionsOutsideZeroToOneAreHeldInside)
{
    FakeControlEngine engine;
    controls_test::makeInstrumentPatch (engine, { 1, 11, 21, 31, 41, 51 });
    ControlTable table;
    engine.build (table, 102);

    const struct
    {
        // NaN needs its own rule, because every comparison with it is false and std::clamp would
        // hand it back unchanged; it counts as 0.
        float x, position;
    } cases[] = { { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                  { std::numeric_limits<float>::infinity(), 1.0f },
                  { -3.0f, 0.0f },
                  { 7.0f, 1.0f } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (engine.setControl (table, 277, c.x));
        EXPECT_EQ (table.row (277)->getValue(), c.position);
        // At the ends of this row a target equals the position exactly, so one expected number
        // serves for both the row and part 51.
        EXPECT_EQ (engine.get (51, 126), c.position);
    }
}

// Part lists and selector codes come from stored values that a patch or host state may hold damaged.
TEST (ControlTable, DamagedSelectorAndModeValuesStayInsideTheTables)
{
    // Converting NaN, an infinity or 1e30 to int is undefined in C++, so a stored value has to be
    // bounded before it can serve as a code or an index.
    const float hostile[] = {
        std::numeric_limits<float>::quiet_NaN(), -1.0f, -1e9f, 2.0f, 1e30f, std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()
    };
    for (float v : hostile)
    {
        FakeControlEngine engine;
        makeRichPatch (engine);
        engine.set (1, PartParameterId::elementType, v); // a damaged kind
        engine.set (2, PartParameterId::mute, v); // a damaged mute flag
        for (int g = 126; g <= 141; ++g)
            engine.set (0, g, v);
        // Far above the highest valid part number, 64, so a loop that trusted this count would run
        // past the parts.
        engine.inUse = 1000;
        for (int type : { 7, 8, 0, 11, 102 })
        {
            ControlTable table;
            engine.build (table, type);
            for (int id = 256; id < 256 + table.rowCount(); ++id)
            {
                // The result is ignored, since damaged modes may leave any row out of use; what
                // counts is which writes come through.
                engine.setControl (table, id, 0.8f);
                char text[64];
                table.getControlText (id, text, sizeof (text), -1.0f, engine);
            }
        }
        for (const auto& w : engine.writes)
        {
            EXPECT_GE (w.part, 0);
            EXPECT_LE (w.part, 64);
            EXPECT_FALSE (std::isnan (w.value));
        }
    }
}

TEST (ControlTable, SelectorCodesPickTheirPartsAndNothingElse)
{
    FakeControlEngine engine;
    for (int p = 1; p <= 30; ++p)
        engine.makePart (p, p % 2 == 0 ? MorrowElement::sampleKind : MorrowElement::wavetableKind);
    const ControlPartSurvey survey (engine);

    struct Case
    {
        int code, variant;
        std::vector<int> parts;
    };
    // Variants read the same code through different lists, and a code or variant outside them
    // gives an empty list. Codes from 1000 name a single part, code - 999: 1063 gives 64 and 1064
    // gives none. Parts 53, 54, 59 and 64 appear although only 1 to 30 were made, so these picks
    // do not depend on what the patch holds. Code 501, by contrast, lists just the sample parts.
    // Order and repeats matter, as in 11, 1, 21 and the doubled list of variant 7.
    const Case cases[] = {
        { 0, 0, {} },
        { -5, 0, {} },
        { 1, 0, { 1, 11, 21 } },
        { 15, 1, { 14, 24, 54 } },
        { 9, 2, { 3, 13, 23, 53 } },
        { 4, 3, { 59 } },
        { 6, 6, { 11, 1, 21 } },
        { 7, 6, {} },
        { 1, 7, { 1, 11, 21, 1, 11, 21 } },
        { 8, 0, {} },
        { 1, 4, {} },
        { 1, 5, {} },
        { 1, 8, {} },
        { 1, -1, {} },
        { 16, 1, {} },
        { 1000, 0, { 1 } },
        { 1063, 0, { 64 } },
        { 1064, 0, {} },
        { std::numeric_limits<int>::max(), 0, {} },
        { 501, 0, { 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30 } },
    };
    for (const auto& c : cases)
    {
        const ControlPartList list = resolveControlTargets (c.code, c.variant, survey);
        // Only the first count entries are compared; checking them as a vector tests length and
        // order together.
        EXPECT_EQ (std::vector<int> (list.parts.begin(), list.parts.begin() + list.count), c.parts)
            << c.code << "/" << c.variant;
    }
    EXPECT_EQ (resolveControlTargets (500, 0, survey).count, 24); // the sounding list holds at most 24
}

TEST (ControlTable, ARowTakesAtMostTwentyFourTargets)
{
    FakeControlEngine engine;
    engine.inUse = 60;
    for (int p = 1; p <= 40; ++p)
        engine.makePart (p, MorrowElement::sampleKind);
    ControlTable table;
    engine.build (table, 102);
    EXPECT_EQ (table.row (277)->getTargetCount(), 24);
    // Targets are taken in rising part order, so index 23, the last one, is part 24 and parts 25
    // to 40 are left out.
    EXPECT_EQ (table.row (277)->getTarget (23).part, 24);
    // The sections are still the last six kind-2 parts, beyond the first 24.
    EXPECT_EQ (table.row (256)->getTarget (0).part, 35);
    EXPECT_EQ (table.row (271)->getTarget (0).part, 40);

    MorrowControl row;
    int many[40];
    // Parts 1 to 20 come twice. The full target count can be reached only if repeated parts are
    // kept as separate targets and the rest is cut off.
    for (int i = 0; i < 40; ++i)
        many[i] = i % 20 + 1;
    row.assign (engine, 0, many, 40, toInt (PartParameterId::attack), ControlRowKind::normal, "Many", -1, 0.0f, 1.0f,
                -1.0f);
    EXPECT_EQ (row.getTargetCount(), MorrowControl::maxTargets);
}
} // namespace
