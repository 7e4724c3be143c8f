/*
 * Checks which control rows a table holds after a build for a program type, and what they drive:
 * name, targets, range, display style and mode. A test first fills a fake engine with parts,
 * global values and patch texts, then builds, since the rows are chosen from that state, and looks
 * rows up by ids from 256 on. A row the patch has no part for takes one of two forms: not in use
 * at all, or in use with the name "--" and no targets. A build also yields part settings as
 * writes; engine.build applies them to the fake engine, while table.build only hands them back.
 */
#include "FakeControlEngine.h"

#include "engine/PartDispatchId.h"
#include "engine/ProgramType.h"
#include "engine/controls/ControlTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using controls_test::FakeControlEngine;
using controls_test::textOf;

namespace
{
// Keeps target order and repeats, so a comparison also catches a part listed twice or in the wrong
// place.
std::vector<int> partsOf (const MorrowControl& row)
{
    std::vector<int> parts;
    for (int i = 0; i < row.getTargetCount(); ++i)
        parts.push_back (row.getTarget (i).part);
    return parts;
}

// Runs in the same order as partsOf, so entry i of both lists describes one target. A target
// without a parameter stays in the list as noParameter and keeps the two aligned.
std::vector<int> parametersOf (const MorrowControl& row)
{
    std::vector<int> ids;
    for (int i = 0; i < row.getTargetCount(); ++i)
        ids.push_back (row.getTarget (i).parameter);
    return ids;
}

TEST (ControlRowSets, RowCountPerProgramType)
{
    const struct
    {
        int programType, rowCount;
    } cases[] = { { program_type::layeredWithSends, 70 },
                  { program_type::layered, 70 },
                  { program_type::instrument, 29 },
                  { program_type::reversedTen, 28 },
                  { program_type::reversedSix, 28 },
                  { program_type::modelAndFm, 22 },
                  { program_type::envelopeEdit, 16 },
                  { program_type::legato, 15 },
                  { program_type::sampleStartEdit, 13 },
                  { program_type::basicEdit, 9 },
                  { program_type::modWheelEffect, 6 },
                  { 0, 6 },
                  { program_type::useOverride, 6 },
                  { 104, 6 },
                  { -3, 6 } };
    // Each case gets a new engine and table, so no count depends on the build before. No parts are
    // made here: the instrument type has its 29 rows, 256 to 284, even so. The last four types
    // fall back to the same count as modWheelEffect.
    for (const auto& c : cases)
    {
        FakeControlEngine engine;
        ControlTable table;
        engine.build (table, c.programType);
        EXPECT_EQ (table.rowCount(), c.rowCount) << c.programType;
    }
}

TEST (ControlRowSets, InstrumentRowsAndTheirTargets)
{
    FakeControlEngine engine;
    // Six parts fill the six sections in order, three rows each: part number k, counted from 0,
    // has rows 256 + 3k to 258 + 3k. Part 23 has k = 2 and so rows 262 to 264.
    controls_test::makeInstrumentPatch (engine, { 3, 13, 23, 33, 43, 45 });
    engine.makePart (5, MorrowElement::wavetableKind); // a sounding part of another kind
    engine.makePart (7, MorrowElement::sampleKind, true); // muted: neither section nor sounding
    // The patch texts -6, -5 and -4 come back below as the names of rows 274, 275 and 276.
    engine.texts.setPatchText (-6, "Split/Dual");
    engine.texts.setPatchText (-5, "Volume Upper");
    engine.texts.setPatchText (-4, "Volume Bass");
    ControlTable table;
    engine.build (table, 102);

    // Within a section the rows drive 139, 140 and 70, in that order. The octave range depends on
    // the instrument: the Violin's lies higher than the 0.32 to 0.68 of most sections and the
    // Contra Bass's lower, so one shared range would not do.
    const struct
    {
        int id;
        const char* name;
        int part, parameter;
        float minimum, maximum;
        int style;
    } sections[] = {
        { 256, "Viola Vol", 3, 139, 0.0f, 0.7062688f, 5 },
        { 257, "Viola Pan", 3, 140, 0.0f, 1.0f, 5 },
        { 258, "Viola Octave", 3, 70, 0.32f, 0.68f, 5 },
        { 259, "Violin Vol", 13, 139, 0.0f, 0.7062688f, 5 },
        { 261, "Violin Octave", 13, 70, 0.44f, 0.81f, 5 },
        { 262, "Trumpet Vol", 23, 139, 0.0f, 0.7062688f, 5 },
        { 264, "Trumpet Octave", 23, 70, 0.32f, 0.68f, 5 },
        { 265, "Horn Vol", 33, 139, 0.0f, 0.7062688f, 5 },
        { 267, "Horn Octave", 33, 70, 0.32f, 0.68f, 5 },
        { 268, "Contra Bass Vol", 43, 139, 0.0f, 0.7062688f, 5 },
        { 270, "Contra Bass Octave", 43, 70, 0.19f, 0.56f, 5 },
        { 272, "Cello Pan", 45, 140, 0.0f, 1.0f, 5 },
        { 273, "Cello Octave", 45, 70, 0.32f, 0.68f, 5 },
        { 274, "Split/Dual", 0, 14, 0.0f, 1.0f, 5 },
        { 275, "Volume Upper", 0, 15, 0.0f, 1.0f, 0 },
        { 276, "Volume Bass", 0, 103, 0.0f, 1.0f, 0 },
    };
    for (const auto& s : sections)
    {
        const MorrowControl& row = *table.row (s.id);
        EXPECT_STREQ (row.getName(), s.name);
        EXPECT_EQ (partsOf (row), std::vector<int> { s.part }) << s.id;
        EXPECT_EQ (parametersOf (row), std::vector<int> { s.parameter }) << s.id;
        EXPECT_FLOAT_EQ (row.getMinimum(), s.minimum) << s.id;
        EXPECT_FLOAT_EQ (row.getMaximum(), s.maximum) << s.id;
        // Only the sign is checked. The knob rows tested further down carry positive scales, which
        // come from globals.
        EXPECT_LT (row.getScale(), 0.0f);
        EXPECT_EQ (row.getDisplayStyle(), s.style) << s.id;
    }

    EXPECT_EQ (partsOf (*table.row (256)), std::vector<int> { 3 });
    // Unlike the section rows, these drive the sounding parts together, whatever their kind: the
    // wavetable part 5 is among the targets, the muted part 7 is not.
    const struct
    {
        int id;
        const char* name;
        int parameter;
        float minimum, maximum;
        int style;
    } ensemble[] = {
        { 277, "Crescendo", toInt (PartParameterId::attack), 0.0f, 1.0f, 5 },
        { 278, "Sustain Length", toInt (PartParameterId::release), 0.0f, 1.0f, 5 },
        { 279, "Formant", toInt (PartDispatchId::sampleFormant), 0.0f, 1.0f, 5 },
        { 280, "Filter", toInt (PartParameterId::cutoff), 0.0f, 1.0f, 0 },
        { 281, "Age", toInt (PartParameterId::randomPitch), 0.0f, 0.4f, 0 },
        { 282, "Vel->Amp", toInt (PartParameterId::velocityToLevel), 0.5f, 1.0f, 0 },
        { 283, "MW Vibrato", partModSlotId (0, PartModField::depth), 0.5f, 0.65f, 0 },
        { 284, "AT Vibrato", partModSlotId (2, PartModField::depth), 0.5f, 0.65f, 0 },
    };
    for (const auto& e : ensemble)
    {
        const MorrowControl& row = *table.row (e.id);
        EXPECT_STREQ (row.getName(), e.name);
        // The effect part 20 is of kind 0 and so not sounding.
        EXPECT_EQ (partsOf (row), (std::vector<int> { 3, 5, 13, 23, 33, 43, 45 })) << e.id;
        EXPECT_EQ (row.getTarget (0).parameter, e.parameter);
        EXPECT_FLOAT_EQ (row.getMinimum(), e.minimum);
        EXPECT_FLOAT_EQ (row.getMaximum(), e.maximum);
        EXPECT_EQ (row.getDisplayStyle(), e.style);
    }
}

// With three parts the sections fill from the end: parts 2, 4 and 6 go to Horn, Contra Bass and
// Cello. Viola, Violin and Trumpet get none, but their nine rows stay in use, so the ids of the
// later rows do not shift.
TEST (ControlRowSets, InstrumentWithThreeSampleParts)
{
    FakeControlEngine engine;
    controls_test::makeInstrumentPatch (engine, { 2, 4, 6 });
    ControlTable table;
    engine.build (table, 102);
    // Drops what was recorded up to here, so the check for no writes counts only the setControl
    // calls below.
    engine.writes.clear();

    for (int id = 256; id <= 264; ++id) // Viola, Violin, Trumpet
    {
        const MorrowControl& row = *table.row (id);
        EXPECT_TRUE (row.isInUse());
        EXPECT_STREQ (row.getName(), "--") << id;
        EXPECT_EQ (row.getTargetCount(), 0);
        EXPECT_EQ (textOf (table, id, 0.5f, engine), "-");
        EXPECT_EQ (textOf (table, id, -1.0f, engine), "-");
        EXPECT_TRUE (engine.setControl (table, id, 0.9f)); // in use: applied, but it moves nothing
    }
    EXPECT_TRUE (engine.writes.empty());

    const struct
    {
        int firstId, part;
        const char* volumeName;
    } sections[] = { { 265, 2, "Horn Vol" }, { 268, 4, "Contra Bass Vol" }, { 271, 6, "Cello Vol" } };
    for (const auto& s : sections)
        for (int id = s.firstId; id < s.firstId + 3; ++id)
            EXPECT_EQ (partsOf (*table.row (id)), std::vector<int> { s.part }) << id;
    EXPECT_STREQ (table.row (265)->getName(), "Horn Vol");
    EXPECT_STREQ (table.row (268)->getName(), "Contra Bass Vol");
    EXPECT_STREQ (table.row (271)->getName(), "Cello Vol");
    // The middle of the control reads as no change in level, although the volume range ends near
    // 0.706 and not at 1.
    EXPECT_EQ (textOf (table, 271, 0.5f, engine), "+0.0 dB");
}

TEST (ControlRowSets, Type7SelectorsLfoModeAndPairedRow)
{
    FakeControlEngine engine;
    engine.fillPatchValues();
    // In this type the numbers matter: the selectors pick from parts 1, 11 and 21 for the sound
    // and from 4, 14 and 24 for the effects. Part 24 is made a sample part on purpose, to give the
    // effect rows a target without an effect.
    for (int p : { 1, 11, 21 })
        engine.makePart (p, MorrowElement::wavetableKind);
    engine.makePart (4, MorrowElement::effectKind, false, EffectId::rotarySpeaker2);
    engine.makePart (14, MorrowElement::effectKind, false, EffectId::longDelay);
    engine.makePart (24, MorrowElement::sampleKind);
    // A selector is stored as a fraction of its range. The added half puts the value in the middle
    // of a step: 5.5 / 7.9 is about 0.696, which scales back to 5.5 and is cut to 5, so float
    // rounding cannot tip it into a neighbouring step.
    engine.set (GlobalParameterId::quickEditScale1, 5.5f / 7.9f); // filter selector 5: parts 1, 11
    engine.set (GlobalParameterId::quickEditScale4, 1.5f / 15.9f); // modulation effect selector 1: parts 4, 14, 24
    engine.set (GlobalParameterId::quickEditMode1, 1.5f / 7.9f); // selector A 1
    engine.set (GlobalParameterId::quickEditPairing, 1.0f); // row-A pairing on
    // This pair becomes the range of row A, 272, which is checked below. A maximum of 0.1 makes
    // that row fall back to 0-1, as the LFO test shows.
    engine.set (GlobalParameterId::quickEditMinimum, 0.2f);
    engine.set (GlobalParameterId::quickEditMaximum, 0.9f);
    engine.set (GlobalParameterId::quickEditScale6, 0.0f); // LFO mode 0
    engine.set (GlobalParameterId::quickEditMode6, 4.5f / 6.9f); // oscillator mix selector 4: parts 1, 11, 21
    engine.set (1, PartParameterId::legatoRetrigger, 0.77f);
    engine.texts.setPatchText (-2, "Wobble");
    ControlTable table;
    engine.build (table, 7);

    EXPECT_EQ (partsOf (*table.row (256)), (std::vector<int> { 1, 11 }));
    EXPECT_EQ (table.row (256)->getTarget (0).parameter, 106);

    // Row A with pairing: the second occurrence of a part drives the alternate id.
    const MorrowControl& rowA = *table.row (272);
    EXPECT_EQ (partsOf (rowA), (std::vector<int> { 1, 11, 21, 1, 11, 21 }));
    // The first three targets drive 98 and the next three 102 on the same parts, so a part number
    // alone does not identify a target in this row.
    EXPECT_EQ (parametersOf (rowA), (std::vector<int> { 98, 98, 98, 102, 102, 102 }));
    EXPECT_FLOAT_EQ (rowA.getMinimum(), 0.2f);
    EXPECT_FLOAT_EQ (rowA.getMaximum(), 0.9f);
    EXPECT_STREQ (rowA.getName(), "");

    // Effect-relative ids follow each part's insert effect; a part of another kind has no such parameter.
    const MorrowControl& depth = *table.row (280);
    // One row, three results: part 4 has the rotary speaker and gets 30, part 14 the long delay
    // and gets 28, and part 24 keeps its place without a parameter.
    EXPECT_EQ (parametersOf (depth), (std::vector<int> { 30, 28, MorrowControlTarget::noParameter }));
    EXPECT_EQ (parametersOf (*table.row (281)), (std::vector<int> { 28, 29, MorrowControlTarget::noParameter }));
    // The target without a parameter adds 0 to the sum but still counts in the division: two
    // values are added and divided by 3.
    EXPECT_FLOAT_EQ (depth.getMean(), (engine.get (4, 30) + engine.get (14, 28)) / 3.0f);
    engine.writes.clear();
    engine.setControl (table, 280, 0.0f);
    // Three targets but two writes: the one without a parameter is passed over.
    EXPECT_EQ (engine.writes.size(), 2u);
    EXPECT_TRUE (engine.writesTo (24, 28).empty());

    // LFO mode 0: row 277 is the label row of global 107, row 279 is not built.
    EXPECT_STREQ (table.row (277)->getName(), "Wobble");
    EXPECT_EQ (table.row (277)->getMode(), ControlRowKind::normal);
    EXPECT_EQ (table.row (277)->getTarget (0).parameter, 107);
    EXPECT_EQ (table.row (277)->getDisplayStyle(), 4);
    // The other LFO modes do build row 279, as the sync row.
    EXPECT_FALSE (table.row (279)->isInUse());
    EXPECT_FALSE (table.row (321)->isInUse());

    // The oscillator mix row crossfades, and parts 11 and 21 took part 1's value of parameter 83.
    EXPECT_EQ (table.row (304)->getMode(), ControlRowKind::crossfade);
    EXPECT_EQ (partsOf (*table.row (304)), (std::vector<int> { 1, 11, 21 }));
    EXPECT_FLOAT_EQ (engine.get (11, 83), 0.77f);
    EXPECT_FLOAT_EQ (engine.get (21, 83), 0.77f);

    const MorrowControl& eqOn = *table.row (307);
    EXPECT_STREQ (eqOn.getName(), "EQ On");
    EXPECT_EQ (partsOf (eqOn), std::vector<int> { 57 });
    // The range runs backwards, from 1 down to 0, so code that handles rows must not assume that
    // the minimum is the smaller number.
    EXPECT_FLOAT_EQ (eqOn.getMinimum(), 1.0f);
    EXPECT_FLOAT_EQ (eqOn.getMaximum(), 0.0f);
    EXPECT_EQ (partsOf (*table.row (319)), (std::vector<int> { 1, 11, 21 }));
}

TEST (ControlRowSets, Type7LfoRowsFollowTheLfoMode)
{
    // Modes 1 and 2 drive two different pairs of ids on part 0; modes 3, 4 and 5 drive one pair of
    // ids on parts 1, 11 and 21. In each case the sync id is one below the rate id.
    const struct
    {
        int mode, part, rateId, syncId;
    } cases[] = { { 1, 0, 87, 86 }, { 2, 0, 91, 90 }, { 3, 1, 87, 86 }, { 4, 11, 87, 86 }, { 5, 21, 87, 86 } };
    for (const auto& c : cases)
    {
        FakeControlEngine engine;
        engine.fillPatchValues();
        // Six modes, 0 to 5, share the range: mode 3 is stored as 3.5 / 5.9, about 0.593, the
        // middle of its step.
        engine.set (GlobalParameterId::quickEditScale6, (static_cast<float> (c.mode) + 0.5f) / 5.9f);
        engine.set (GlobalParameterId::quickEditMaximum, 0.1f); // row-A range collapses: 0-1 instead
        ControlTable table;
        engine.build (table, 7);
        EXPECT_STREQ (table.row (277)->getName(), "LFO Rate");
        EXPECT_EQ (partsOf (*table.row (277)), std::vector<int> { c.part }) << c.mode;
        EXPECT_EQ (table.row (277)->getTarget (0).parameter, c.rateId);
        // The rate row has style 3, while in mode 0 the same id is a label row with style 4.
        EXPECT_EQ (table.row (277)->getDisplayStyle(), 3);
        EXPECT_STREQ (table.row (279)->getName(), "LFO Sync");
        EXPECT_EQ (table.row (279)->getTarget (0).parameter, c.syncId);
        EXPECT_FLOAT_EQ (table.row (272)->getMinimum(), 0.0f);
        EXPECT_FLOAT_EQ (table.row (272)->getMaximum(), 1.0f);
    }
}

TEST (ControlRowSets, Types11And13EffectRowsNeedTheirEffectPart)
{
    for (int type : { program_type::reversedTen, program_type::reversedSix })
    {
        FakeControlEngine engine;
        engine.fillPatchValues();
        for (int p = 1; p <= 8; ++p)
            engine.makePart (p, MorrowElement::sampleKind);
        // Two EQ parts are needed to tell the last from the first. The two delay candidates after
        // them each fail one condition, so a match on the effect id alone would wrongly build the
        // delay rows.
        engine.makePart (30, MorrowElement::effectKind, false, EffectId::parametricEq);
        engine.makePart (31, MorrowElement::effectKind, false, EffectId::parametricEq);
        engine.makePart (32, MorrowElement::effectKind, true, EffectId::nuDelay); // muted: does not count
        engine.makePart (33, MorrowElement::sampleKind, false, EffectId::nuDelay); // not an effect part
        engine.makePart (34, MorrowElement::effectKind, false, EffectId::timbre);
        ControlTable table;
        engine.build (table, type);

        // The two types share the row ids but not the part lists: from the same eight sample parts
        // type 13 takes 2 and 3 for these rows, the other type 6 and 7.
        EXPECT_EQ (partsOf (*table.row (259)).size(), type == 13 ? 2u : 6u);
        EXPECT_EQ (partsOf (*table.row (260)).size(), type == 13 ? 3u : 7u);
        EXPECT_EQ (partsOf (*table.row (261)), std::vector<int> { 31 }); // the last EQ part
        for (int id = 265; id <= 277; ++id) // no delay, reverb or compressor part: not built
        {
            // These rows are not in use, unlike the "--" rows of the instrument type, yet both
            // give the text "-". The text alone does not tell the two apart.
            EXPECT_FALSE (table.row (id)->isInUse()) << id;
            EXPECT_EQ (textOf (table, id, 0.5f, engine), "-");
        }
        EXPECT_EQ (partsOf (*table.row (283)), std::vector<int> { 34 });
        EXPECT_STREQ (table.row (283)->getName(), "Tinctor Monofy");
    }
}

TEST (ControlRowSets, Type12Lists)
{
    FakeControlEngine engine;
    engine.fillPatchValues();
    for (int p : { 2, 3, 4, 5, 6, 7 })
        engine.makePart (p, MorrowElement::sampleKind);
    ControlTable table;
    engine.build (table, 12);

    EXPECT_FALSE (table.row (256)->isInUse()); // no model part
    EXPECT_EQ (partsOf (*table.row (257)), std::vector<int> { 5 }); // the key-off part
    EXPECT_EQ (partsOf (*table.row (259)), (std::vector<int> { 2, 3, 4, 5, 6, 7 }));
    // Rows 262 and 263 each leave out two of the six parts, and not the same ones: 262 drops 5 and
    // 7, 263 drops 4 and 6.
    EXPECT_EQ (partsOf (*table.row (262)), (std::vector<int> { 2, 3, 4, 6 }));
    EXPECT_EQ (partsOf (*table.row (263)), (std::vector<int> { 2, 3, 5, 7 }));
    EXPECT_STREQ (table.row (266)->getName(), "Sustaim");
    EXPECT_FLOAT_EQ (table.row (260)->getMaximum(), 0.5f);
    for (int id = 270; id <= 276; ++id) // no FM part
        EXPECT_STREQ (table.row (id)->getName(), "--");

    // The same table is built again from a smaller patch. Row 256, not in use before, now has a
    // target, and row 271 changes from "--" to a row that drives the FM part.
    FakeControlEngine small;
    for (int p : { 2, 3, 4, 5 })
        small.makePart (p, MorrowElement::sampleKind);
    small.makePart (9, MorrowElement::fmKind);
    // An effect part with the volume effect is what brings row 256 into use.
    small.makePart (10, MorrowElement::effectKind, false, EffectId::volume);
    small.build (table, 12);
    EXPECT_EQ (partsOf (*table.row (262)), (std::vector<int> { 2, 3, 4, 5 })); // too short to trim
    EXPECT_EQ (partsOf (*table.row (256)), std::vector<int> { 10 });
    EXPECT_EQ (partsOf (*table.row (271)), std::vector<int> { 9 });
    EXPECT_EQ (table.row (271)->getTarget (0).parameter, 409);
}

// A build reads the engine only: the settings a type puts on its parts come back as writes, in order.
TEST (ControlRowSets, ABuildHandsBackItsTypesPartSettingsInOrder)
{
    // One engine serves all the cases. That works because table.build leaves the engine unchanged,
    // so the settings of type 14 cannot reach the build for type 103.
    FakeControlEngine engine;
    engine.fillPatchValues();
    for (int p : { 1, 2, 3 })
        engine.makePart (p, MorrowElement::sampleKind);
    engine.set (GlobalParameterId::quickEditMode6, 4.5f / 6.9f); // type 7's oscillator mix on parts 1, 11, 21
    engine.set (1, PartParameterId::legatoRetrigger, 0.77f);

    const int modSlotParameter = partModSlotId (2, PartModField::parameter);
    const int glitchLength = toInt (PartParameterId::glitchLength);
    const int legato = toInt (PartParameterId::legatoRetrigger);
    // Type 7 copies part 1's value to the other parts of its oscillator mix, so part 1 itself gets
    // no write. Parts 11 and 21 are written although only 1, 2 and 3 were made here. Types 14 and
    // 103 put a fixed value on each of the three parts, and the instrument type sets nothing.
    const struct
    {
        int programType;
        std::vector<ControlWrite> expected;
    } cases[] = {
        { 102, {} },
        { 7, { { 11, legato, 0.77f }, { 21, legato, 0.77f } } },
        { 14, { { 1, modSlotParameter, 1.0f }, { 2, modSlotParameter, 1.0f }, { 3, modSlotParameter, 1.0f } } },
        { 103, { { 1, glitchLength, 0.62f }, { 2, glitchLength, 0.62f }, { 3, glitchLength, 0.62f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.programType);
        ControlTable table;
        ControlWrites writes;
        table.build (c.programType, engine, writes);

        // Has to stop the test on a mismatch: the loop below indexes the writes by the expected
        // count and would run past the end of a shorter list.
        ASSERT_EQ (writes.size(), static_cast<int> (c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
        {
            const ControlWrite& w = writes.all()[i];
            EXPECT_EQ (w.part, c.expected[i].part);
            EXPECT_EQ (w.id, c.expected[i].id);
            // Exact equality is meant: the values are handed on as they are, without arithmetic
            // that could round them.
            EXPECT_EQ (w.value, c.expected[i].value);
        }
    }
}

// The test before looks at the list of writes; this one looks at the engine after engine.build has
// applied them.
TEST (ControlRowSets, Types14And103SetTheirPartSettingAroundTheRows)
{
    FakeControlEngine engine;
    engine.fillPatchValues();
    for (int p : { 1, 2, 3 })
        engine.makePart (p, MorrowElement::sampleKind);
    ControlTable table;
    engine.build (table, 14);
    for (int p : { 1, 2, 3 })
        EXPECT_EQ (engine.get (p, 184), 1.0f);
    EXPECT_STREQ (table.row (262)->getName(), "Decay");
    EXPECT_STREQ (table.row (263)->getName(), "Sustain");
    EXPECT_FLOAT_EQ (table.row (270)->getMaximum(), 0.85f);

    // Builds over the rows of type 14 in the same table, so the name checked below must come from
    // this build.
    engine.build (table, 103);
    for (int p : { 1, 2, 3 })
        EXPECT_FLOAT_EQ (engine.get (p, 154), 0.62f);
    EXPECT_STREQ (table.row (261)->getName(), "Punch");
}

TEST (ControlRowSets, Types16100And101)
{
    FakeControlEngine engine;
    engine.fillPatchValues();
    // A muted part ahead of the others: a list that ignored muting would start with 3, and the row
    // that takes just the first sample part would pick 3 and not 4.
    engine.makePart (3, MorrowElement::sampleKind, true);
    engine.makePart (4, MorrowElement::sampleKind);
    engine.makePart (6, MorrowElement::sampleKind);
    engine.texts.setPatchText (-6, "Bright");
    ControlTable table;

    // The three types are built into one table in turn. Row 256 is "Bright" after the first build
    // and not in use after the last, so a build has to clear what an earlier type left behind.
    engine.build (table, 16);
    EXPECT_STREQ (table.row (256)->getName(), "Bright");
    EXPECT_EQ (table.row (256)->getDisplayStyle(), 1);
    // One control with two targets on part 0: moving the row drives both 73 and 74.
    EXPECT_EQ (parametersOf (*table.row (275)), (std::vector<int> { 73, 74 }));
    EXPECT_EQ (partsOf (*table.row (275)), (std::vector<int> { 0, 0 }));
    EXPECT_FALSE (table.row (279)->isInUse());

    engine.build (table, 100);
    EXPECT_EQ (table.row (262)->getTarget (0).parameter, 107);
    EXPECT_EQ (partsOf (*table.row (257)), (std::vector<int> { 4, 6 }));

    engine.build (table, 101);
    EXPECT_FALSE (table.row (256)->isInUse());
    EXPECT_EQ (table.row (259)->getDisplayStyle(), 5);
    EXPECT_EQ (partsOf (*table.row (261)), std::vector<int> { 4 }); // the first unmuted kind-2 part

    // Without any part, rows 261 to 268 of type 101 remain as "--" rows, while in the patch above
    // row 261 had part 4.
    FakeControlEngine none;
    none.build (table, 101);
    for (int id = 261; id <= 268; ++id)
    {
        EXPECT_STREQ (table.row (id)->getName(), "--");
        EXPECT_EQ (textOf (table, id, 0.5f, none), "-");
    }
}

TEST (ControlRowSets, AssignableKnobRowsFollowTheirModes)
{
    FakeControlEngine engine;
    engine.fillPatchValues();
    engine.makePart (2, MorrowElement::sampleKind);
    engine.makePart (5, MorrowElement::wavetableKind);
    // Slot n has its text at index n - 7, so slots 1 to 6 use -6 to -1.
    for (int slot = 1; slot <= 6; ++slot)
        engine.texts.setPatchText (slot - 7, ("Knob " + std::to_string (slot)).c_str());
    // Slot k takes its mode and its scale from entry k of these two lists. In the first five pairs
    // the scale global follows the mode global; in the sixth it is the other way round, 138 for
    // the mode and 137 for the scale, so the ids cannot be computed from the slot number.
    const int modeGlobals[] = { 126, 128, 130, 132, 134, 138 };
    const int scaleGlobals[] = { 127, 129, 131, 133, 135, 137 };
    const int modes[] = { 0, 1, 2, 3, 10, 7 };
    for (int k = 0; k < 6; ++k)
    {
        // Eleven modes, 0 to 10, share the range, so mode 10 is stored as 10.5 / 10.9, about
        // 0.963. The scales differ from slot to slot, 0.1 to 0.6, so a row that read its
        // neighbour's global would show it.
        engine.set (0, modeGlobals[k], (static_cast<float> (modes[k]) + 0.5f) / 10.9f);
        engine.set (0, scaleGlobals[k], 0.1f * static_cast<float> (k + 1));
    }

    for (int type : { program_type::modWheelEffect, program_type::dynamicsSequence })
    {
        ControlTable table;
        engine.build (table, type);
        const int style = type == program_type::modWheelEffect ? 0 : 2;

        EXPECT_STREQ (table.row (256)->getName(), "Knob 1");
        EXPECT_EQ (partsOf (*table.row (256)), std::vector<int> { 0 });
        EXPECT_EQ (table.row (256)->getTarget (0).parameter, 14);
        // Mode 1 gives a "--" row although the patch has the text "Knob 2" for this slot: the mode
        // decides before the name does.
        EXPECT_STREQ (table.row (257)->getName(), "--");
        // The parameters for modes 2, 3, 10 and 7, in slot order. Slots 0 and 1 have no such
        // entry, since mode 0 drives global 14 and mode 1 nothing, hence the k - 2 below.
        const int parameters[] = { 98, 106, 130, 112 };
        for (int k = 2; k < 6; ++k)
        {
            const MorrowControl& row = *table.row (256 + k);
            EXPECT_STREQ (row.getName(), ("Knob " + std::to_string (k + 1)).c_str());
            EXPECT_EQ (partsOf (row), (std::vector<int> { 2, 5 }));
            EXPECT_EQ (row.getTarget (0).parameter, parameters[k - 2]);
            // For k = 2 this is 0.3, the value put in global 131.
            EXPECT_FLOAT_EQ (row.getScale(), 0.1f * static_cast<float> (k + 1));
            EXPECT_EQ (row.getDisplayStyle(), style);
        }
    }
}

TEST (ControlRowSets, LabelRowOfAnotherGlobalIsNamedError)
{
    FakeControlEngine engine;
    MorrowControl row;
    // No part list is passed, yet the row ends up with one target on part 0. The name passed in is
    // not used either: a label row finds its name by its global, and 20 is not one that has a
    // label.
    row.assign (engine, 5, nullptr, 0, 20, ControlRowKind::label, "ignored", -1, 0.0f, 1.0f, -1.0f);
    EXPECT_STREQ (row.getName(), "error");
    EXPECT_EQ (row.getTargetCount(), 1);
    EXPECT_EQ (row.getTarget (0).part, 0);

    // Global ids of 252 and up hold nothing: such a target starts from 0.
    const int parts[] = { 0 };
    row.assign (engine, 0, parts, 1, 253, ControlRowKind::normal, "High", -1, 0.0f, 1.0f, -1.0f);
    EXPECT_EQ (row.getTarget (0).base, 0.0f);
}
} // namespace
