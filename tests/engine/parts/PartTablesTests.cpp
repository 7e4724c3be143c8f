/*
 * Pins down the lookup tables and id arithmetic behind part parameters and modulation slots. A raw
 * id is first folded, then combined with the part's kind into a dispatch id, and that id selects
 * the parameter's cooking row and name. Ids from 172 to 221 also split into a slot number and a
 * field. The checks are spot samples, apart from two loops that walk whole id ranges, so an edit
 * to an unsampled row can go unnoticed here.
 */
#include "engine/parts/PartModSlots.h"
#include "engine/parts/PartParameterMap.h"
#include "engine/parts/PartParameterNames.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Ids up to 256 pass unchanged and 257 to 272 lose 256. From 273 on, the result wraps every 32 ids
// within 17 to 48: 304 gives 48, 305 starts again at 17, and 340 gives 17 + (340 - 273) % 32 = 20.
TEST (PartParameterFold, FoldsIdsAbove256OntoTheKindSpecificRange)
{
    struct Case
    {
        int id;
        int folded;
    };
    for (auto c :
         { Case { 0, 0 }, Case { 255, 255 }, Case { 256, 256 }, Case { 257, 1 }, Case { 272, 16 }, Case { 273, 17 },
           Case { 300, 44 }, Case { 304, 48 }, Case { 305, 17 }, Case { 340, 20 }, Case { 342, 22 }, Case { 464, 48 } })
        EXPECT_EQ (foldPartParameterId (c.id), c.folded) << c.id;
}

// Inside 17 to 48 the dispatch id is 256 + 32 * kind + id, so id 18 of kind 1 gives 256 + 32 + 18
// = 306. The neighbours 16 and 49 must come back untouched, whatever the kind.
TEST (PartParameterFold, DispatchesIds17To48ByKind)
{
    // Folding drops the kind block that the raw id came from: 342 becomes 22, and kind 5 then
    // gives 256 + 160 + 22 = 438.
    EXPECT_EQ (partDispatchId (foldPartParameterId (342), 5), 438); // "Semi" of an Analog part
    EXPECT_EQ (partDispatchId (19, 0), 275);
    EXPECT_EQ (partDispatchId (18, 1), 306);
    EXPECT_EQ (partDispatchId (17, 2), 337);
    EXPECT_EQ (partDispatchId (48, 4), 432);
    EXPECT_EQ (partDispatchId (16, 3), 16);
    EXPECT_EQ (partDispatchId (49, 3), 49);
}

TEST (PartParameterMapTable, SpotRowsMatchTheirCooking)
{
    using C = PartCook;
    struct Case
    {
        int id;
        C cook;
        // An index into PartInt for the choice rows and into PartFloat for the other rows that
        // name a target. The number alone does not tell which, so it has to be read together with
        // cook. The special rows hold 0 here.
        int target;
        float a;
        float b;
        int arg;
        int marks;
    };
    // The casts let a single int column hold enumerators of both types, and the expectations
    // follow along if an enum is renumbered.
    const auto f = [] (PartFloat s) { return static_cast<int> (s); };
    const auto i = [] (PartInt s) { return static_cast<int> (s); };
    // Dispatch ids 381 and 445 expect identical rows, so a change to the cooking of one has to be
    // made to the other as well. An arg of -1 appears in the rows whose cooking takes no extra
    // argument.
    const Case cases[] = {
        { 55, C::choice, i (PartInt::triggerCondition), 15.9f, 0.0f, -1, 0 },
        { 61, C::power, f (PartFloat::unisonDetune), 0.057762265f, 0.0f, 3, 0 },
        { 65, C::affine, f (PartFloat::velocityToDelay), 3.0f, -1.5f, -1, 0 },
        { 67, C::blend, f (PartFloat::startPoint), 1.0f, 0.0f, 10, 0 },
        { 90, C::ticks, f (PartFloat::modEnvTime0), 0.0f, 0.0f, -1, 0 },
        { 103, C::choice, i (PartInt::filterType), 15.9f, 0.0f, -1, partMarkRestart },
        { 104, C::blend, f (PartFloat::resonance), 1.0f, 0.0f, 3, partMarkCounter },
        { 113, C::sustain, f (PartFloat::filterSustain), 0.0f, 0.0f, 13, 0 },
        { 114, C::slope, f (PartFloat::filterSlope), 0.0f, 0.0f, -1, 0 },
        { 116, C::exp, f (PartFloat::filterDecayCurve), 9.0f, -7.0f, -1, 0 },
        { 118, C::affine, f (PartFloat::filterVelocityToAttack), -8.0f, 4.0f, -1, 0 },
        { 126, C::time, f (PartFloat::attack), 0.0f, 0.0f, 7, 0 },
        { 130, C::time, f (PartFloat::release), 0.0f, 0.0f, 9, 0 },
        { 142, C::affine, f (PartFloat::randomPan), 0.5f, 0.0f, -1, 0 },
        { 229, C::decibels, f (PartFloat::eq1Gain), 96.0f, -48.0f, -1, partMarkCounter },
        { 236, C::decibels, f (PartFloat::eq2MasterGain), 48.0f, -24.0f, -1, partMarkCounter },
        { 278, C::power, f (PartFloat::sendGain2), 4.0f, 0.0f, 2, 0 },
        { 307, C::special, 0, 0.0f, 0.0f, -1, partMarkRestart },
        { 310, C::select, f (PartFloat::percussionLevel), 12000.0f, 4000.0f, -1, 0 },
        { 343, C::affine, f (PartFloat::formantVelocity), 0.381f, -0.1905f, -1, 0 },
        { 381, C::affine, f (PartFloat::osc2Mix), 1.0f, 1e-8f, -1, partMarkCounter },
        { 411, C::affine, f (PartFloat::fmKeytrack2), -1.0f, 1.0f, -1, 0 },
        { 444, C::choice, i (PartInt::osc2Wave), 7.9f, 0.0f, -1, 0 }, // the setting of dispatch 380
        { 445, C::affine, f (PartFloat::osc2Mix), 1.0f, 1e-8f, -1, partMarkCounter }, // that of 381
        { 446, C::power, f (PartFloat::subOsc), 0.7079458f, 1e-8f, 2, partMarkCounter },
        { 450, C::special, 0, 0.0f, 0.0f, -1, partMarkRestart },
    };
    for (const auto& c : cases)
    {
        const auto& row = partParameterRow (c.id);
        // Shows that the lookup landed on the row meant for this id; a row inserted or dropped in
        // the table would otherwise shift its neighbours silently.
        EXPECT_EQ (row.id, c.id);
        EXPECT_EQ (row.cook, c.cook) << c.id;
        EXPECT_EQ (row.target, c.target) << c.id;
        EXPECT_FLOAT_EQ (row.a, c.a) << c.id;
        EXPECT_FLOAT_EQ (row.b, c.b) << c.id;
        EXPECT_EQ (row.arg, c.arg) << c.id;
        EXPECT_EQ (row.marks, c.marks) << c.id;
    }
}

// The list mixes gaps between cooked ids with ids outside the table. For -1 and 1000 the lookup
// must still return a usable row, marked stored, because it hands back a row in every case and has
// no way to report failure.
TEST (PartParameterMapTable, StoredOnlyIdsHaveNoCooking)
{
    for (int id : { 16,  58,  136, 151, 152, 156, 171, 237, 255, 256, 273, 274, 293, 305,
                    347, 351, 369, 377, 388, 420, 421, 451, 453, 464, 465, -1,  1000 })
        EXPECT_EQ (partParameterRow (id).cook, PartCook::stored) << id;
    // Everything the frame stops at (dispatch ids above 452) is stored.
    for (int id = partLastCookedDispatchId + 1; id < partDispatchIdCount; ++id)
        EXPECT_EQ (partParameterRow (id).cook, PartCook::stored) << id;
}

TEST (PartParameterMapTable, ModulationSlotIdsAreCookedByThePart)
{
    // Both bounds are inclusive, unlike partDispatchIdCount in the loop above, which is one past
    // the last id.
    for (int id = partModSlotFirstId; id <= partModSlotLastId; ++id)
        EXPECT_EQ (partParameterRow (id).cook, PartCook::special) << id;
}

// Names are compared exactly, including the trailing spaces of entries such as "16    ". An id
// without a name, or far out of range like 9999, gives an empty string.
TEST (PartParameterNameTable, SpotNames)
{
    struct Case
    {
        int id;
        const char* name;
    };
    for (auto c : { Case { 0, "Mute" },
                    Case { 1, "Element Type" },
                    Case { 14, "Knob (test only)" },
                    Case { 16, "OFF" },
                    Case { 102, "" },
                    Case { 121, "" },
                    Case { 145, "1.  Source" },
                    Case { 148, "Undamped >" },
                    Case { 153, "" },
                    Case { 231, "Vc EQ1 Mst Gain" },
                    Case { 240, "" },
                    Case { 275, "FX" },
                    Case { 276, "Aux Out" },
                    Case { 280, "FX Send 4" },
                    Case { 306, "" },
                    Case { 313, "16    " },
                    Case { 314, "5 1/3" },
                    Case { 321, "1     " },
                    Case { 342, "Formant" },
                    Case { 346, "String Leg Max Down" },
                    Case { 372, "" },
                    Case { 382, "Num Osc" },
                    Case { 411, "Keytrack" },
                    Case { 420, "Vel->Decay" },
                    Case { 438, "Semi" },
                    Case { 451, "-- REMOVED --" },
                    Case { 453, "Osc3 Mute" },
                    Case { 470, "" },
                    Case { 9999, "" } })
        EXPECT_EQ (std::string (partParameterName (c.id)), c.name) << c.id;
}

// A null result means there is no alternative name for the id, which keeps that case distinct from
// an empty name.
TEST (PartParameterNameTable, AlternativeNamesByKindAndProgramType)
{
    EXPECT_STREQ (analogPartParameterName (67), "Note-on Osc Phase");
    EXPECT_STREQ (analogPartParameterName (102), "Osc2 Wave");
    EXPECT_EQ (analogPartParameterName (103), nullptr);
    EXPECT_STREQ (legatoProgramParameterName (76), "Legato (Global!)");
    EXPECT_STREQ (legatoProgramParameterName (150), "Glide Time Fast");
    EXPECT_STREQ (legatoProgramParameterName (155), "Legato");
    EXPECT_EQ (legatoProgramParameterName (84), nullptr);
}

// Five consecutive ids make up a slot, starting at 172: 221 is offset 49, so slot 49 / 5 = 9 and
// field 49 % 5 = 4, the depth. The last check takes slot 3, id 189, where offset 17 leaves field
// 2, the parameter.
TEST (PartModSlotTables, SlotIdsAndFields)
{
    EXPECT_EQ (partModSlotOf (172), 0);
    EXPECT_EQ (partModFieldOf (172), PartModField::source);
    EXPECT_EQ (partModSlotOf (221), 9);
    EXPECT_EQ (partModFieldOf (221), PartModField::depth);
    EXPECT_EQ (partModFieldOf (174 + 5 * 3), PartModField::parameter);
}

// Source 0 exists but has an empty name, whereas 29 lies past the last source and gives null;
// modifiers end the same way at 58. Destination names also depend on the part's kind, the second
// argument, and use an empty string instead of null where there is nothing to show.
TEST (PartModSlotTables, SourceModifierAndDestinationNames)
{
    EXPECT_STREQ (partModSourceName (0), "");
    EXPECT_STREQ (partModSourceName (3), "Velocity");
    EXPECT_STREQ (partModSourceName (19), "Knob 6");
    EXPECT_STREQ (partModSourceName (28), "Amp Env");
    EXPECT_EQ (partModSourceName (29), nullptr);
    EXPECT_STREQ (partModModifierName (29), "Add");
    EXPECT_STREQ (partModModifierName (41), "Quant 1");
    EXPECT_STREQ (partModModifierName (43), "S+H");
    EXPECT_STREQ (partModModifierName (57), "X-Fade");
    EXPECT_EQ (partModModifierName (58), nullptr);
    EXPECT_STREQ (partModDestinationName (2, 2), "Wave");
    EXPECT_STREQ (partModDestinationName (2, 5), "Osc1 Wave");
    EXPECT_STREQ (partModDestinationName (9, 3), "Osc1 Pitch");
    EXPECT_STREQ (partModDestinationName (9, 5), "Osc2 Wave");
    EXPECT_STREQ (partModDestinationName (9, 2), "");
    EXPECT_STREQ (partModDestinationName (15, 0), "Vc EQ2 Frq");
    EXPECT_STREQ (partModDestinationName (16, 0), "");
}
} // namespace
