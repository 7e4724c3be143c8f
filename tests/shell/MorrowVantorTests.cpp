/*
 * Drives a MorrowVantor with host-style calls and checks both its own answers and the calls it
 * makes on a RecordingEngine, which logs them. Values enter by setParameterValue or as a saved
 * body (name field, version, count, then one float per row) through loadPatchFromMemory, and leave
 * by the getters, by savePatchToMemory or as engine calls. Construction already loads patches and
 * writes to the engine, so a test that studies later calls clears the log or notes the counts
 * first. An engine meant to lack content must be set up before its instrument is built.
 */
#include "shell/MorrowVantor.h"
#include "engine/GlobalParameterId.h"
#include "engine/PartDispatchId.h"
#include "tests/shell/RecordingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <latch>
#include <thread>
#include <utility>

using vantor::test::RecordingEngine;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Fixture : ::testing::Test
{
    // The engine is declared before the instrument that keeps calling it, so it is built first and
    // destroyed last.
    RecordingEngine engine;
    std::unique_ptr<MorrowVantor> instrument = std::make_unique<MorrowVantor> (engine);

    // Builds a body holding the instrument's present values, with the version, count and length
    // chosen by the test. The block is first made at least as long as a real body, so that the two
    // header fields can be written whatever size is asked for, and cut to that size last. A size
    // of 200 keeps the 72 header bytes and (200 - 72) / 4 = 32 values.
    juce::MemoryBlock body (int version, int count, std::size_t size)
    {
        juce::MemoryBlock block;
        instrument->savePatchToMemory (block);
        block.setSize (std::max (size, block.getSize()), true);
        auto* p = static_cast<char*> (block.getData());
        // The header integers are little-endian on every platform, as BodyLayout reads them back.
        const auto v = juce::ByteOrder::swapIfBigEndian ((juce::uint32) version);
        const auto c = juce::ByteOrder::swapIfBigEndian ((juce::uint32) count);
        std::memcpy (p + 64, &v, 4);
        std::memcpy (p + 68, &c, 4);
        block.setSize (size);
        return block;
    }
};
} // namespace

TEST_F (Fixture, TableRowsAsHostsSeeThem)
{
    struct Row
    {
        int index;
        const char* name;
        float def;
        int steps;
    };
    // A row with n steps has n - 1 intervals, so its step values are k / (n - 1): Del Time's 20
    // steps lie at k / 19 and its default is k = 9. Defaults are compared exactly, not within a
    // tolerance.
    const Row rows[] = {
        { 0, "Ensemble", 1.0f, 2 },
        { 4, "Viola Octave", 0.5f, 3 },
        { 20, "Contra Bass Octave", 0.5f, 3 },
        { 25, "Split/Dual", 0.0f, 2 },
        { 29, "Sustain Length", 0.1f, 0x7fffffff },
        { 30, "Formant", 0.5f, 25 },
        { 36, "Vibrato Speed", 0.5f, 0x7fffffff },
        { 37, "Chorus", 0.0f, 2 },
        { 43, "Tinctor Timbre", 0.0f, 32 },
        { 55, "Del Time", 9.0f / 19.0f, 20 }, // the step 0.5 shows: "1/2"
        { 58, "Del Reso LP Freq", 0.9f, 0x7fffffff },
        { 65, "Reverb Low Cut", 0.25f, 0x7fffffff },
        { 69, "Sample Poly", 0.5f, 50 },
        { 70, "Level", 1.0f, 0x7fffffff },
    };

    EXPECT_EQ (instrument->getNumParameters(), 71);
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.index);
        EXPECT_EQ (instrument->getParameterName (r.index), r.name);
        EXPECT_EQ (instrument->getParameterDefaultValue (r.index), r.def);
        EXPECT_EQ (instrument->getParameterNumSteps (r.index), r.steps);
        EXPECT_EQ (instrument->getParameterValue (r.index), r.def);
    }

    // The rows above are a sample, while these totals cover the whole table: a row that gains or
    // loses a step count of two or three shifts at least one of them.
    int twoStepRows = 0, threeStepRows = 0;
    for (int i = 0; i < 71; ++i)
    {
        twoStepRows += instrument->getParameterNumSteps (i) == 2 ? 1 : 0;
        threeStepRows += instrument->getParameterNumSteps (i) == 3 ? 1 : 0;
    }
    EXPECT_EQ (twoStepRows, 1 + 6 + 5 + 1); // model, six sections, five effects, split/dual
    EXPECT_EQ (threeStepRows, 6);
}

TEST_F (Fixture, DisplayGroups)
{
    // The indexes sit mostly at group borders, such as 36 and 37 or 61 and 62, where an off-by-one
    // shows. 71 is one past the last row and gives -1, as -1 itself does.
    const std::pair<int, int> cases[] = { { 0, 0 },  { 36, 0 }, { 37, 1 }, { 41, 1 },  { 42, 2 },
                                          { 48, 2 }, { 49, 3 }, { 54, 4 }, { 61, 4 },  { 62, 5 },
                                          { 68, 5 }, { 69, 6 }, { 70, 6 }, { 71, -1 }, { -1, -1 } };
    for (auto [index, group] : cases)
        EXPECT_EQ (instrument->getParameterGroup (index), group) << index;

    // The last group is 6; the numbers on either side of the range, including the -1 that a bad
    // row index yields, give an empty name.
    EXPECT_EQ (instrument->getParameterGroupName (0), "Model");
    EXPECT_EQ (instrument->getParameterGroupName (5), "Spring Reverb");
    EXPECT_EQ (instrument->getParameterGroupName (6), "Global");
    EXPECT_EQ (instrument->getParameterGroupName (7), "");
    EXPECT_EQ (instrument->getParameterGroupName (-1), "");
}

TEST_F (Fixture, ValueTexts)
{
    struct Case
    {
        int index;
        float x;
        const char* text;
    };
    // A two-step row changes only above the middle, so 0.5 is still Off and 0.51 is On. Formant
    // spreads 25 steps over -12 to +12, and Sample Poly 50 steps over 1 to 50. Input outside 0 to
    // 1 is clamped and a NaN reads as the row's default, which is Neutral for row 43. Texts like
    // p0:87=0.750 spell out a part, a parameter id and the value meant for it: Vibrato Speed 0.5
    // becomes 0.5 + 0.5 / 2 = 0.75.
    const Case cases[] = {
        { 0, 1.0f, "On" },
        { 0, 0.5f, "Off" },
        { 1, 0.51f, "On" },
        { 62, 0.0f, "Off" },
        { 4, 0.0f, "-1" },
        { 4, 0.5f, "+/-0" },
        { 4, 1.0f, "+1" },
        { 8, 0.0f, "+/-0" },
        { 8, 1.0f, "+2" },
        { 20, 0.0f, "-2" },
        { 20, 1.0f, "+/-0" },
        { 25, 0.5f, "Split" },
        { 25, 0.51f, "Dual" },
        { 30, 0.0f, "Frmt -12" },
        { 30, 0.5f, "Frmt +/-0" },
        { 30, 1.0f, "Frmt +12" },
        { 43, 0.0f, "Neutral" },
        { 43, 1.0f, "Studio Tiny" },
        { 43, 5.0f, "Studio Tiny" },
        { 43, -3.0f, "Neutral" },
        { 43, kNaN, "Neutral" },
        { 55, 0.0f, "1/16" },
        { 55, 1.0f, "16/4" },
        { 55, 0.5f, "1/2" },
        { 69, 0.0f, "1" },
        { 69, 1.0f, "50" },
        { 70, 1.0f, "100 %" },
        { 70, 0.5f, "50 %" },
        { 36, 0.5f, "p0:87=0.750" },
        { 2, 0.3f, "c256=0.300" },
        { 38, 0.25f, "p7:27=0.250" },
        { 64, 0.6f, "p3:26=0.600" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (instrument->getParameterTextForValue (c.index, c.x), c.text) << c.index << " at " << c.x;

    EXPECT_EQ (instrument->getParameterTextForValue (71, 0.5f), "");
    EXPECT_EQ (instrument->getParameterTextForValue (-1, 0.5f), "");
    // This call words the held value, 9 / 19, where the table above asks for 0.5; both name the
    // same step.
    EXPECT_EQ (instrument->getParameterText (55), "1/2");
}

TEST_F (Fixture, TextsAreEmptyWithoutContentOrBeforeTheModelFoundItsParts)
{
    RecordingEngine noModel;
    // The patch list has to be replaced before the instrument is built, because the constructor
    // looks the model patches up and loads them.
    noModel.patches = { "P0" }; // the archive has neither model's patch: their parts are never found
    MorrowVantor partless (noModel);
    EXPECT_EQ (partless.getParameterTextForValue (38, 0.5f), ""); // no effect part
    // Split/Dual is worded without a part, so its text survives the missing models.
    EXPECT_EQ (partless.getParameterTextForValue (25, 0.5f), "Split");

    RecordingEngine empty;
    // With a patch count of 0 the instrument makes no engine call at all, and even rows whose
    // wording needs no part give an empty text.
    empty.patchCount = 0;
    MorrowVantor noContent (empty);
    for (int i = 0; i < 71; ++i)
        EXPECT_EQ (noContent.getParameterTextForValue (i, 0.5f), "") << i;
    EXPECT_TRUE (empty.calls.empty());
}

TEST_F (Fixture, ConstructionMakesBothModelsResidentAndChoosesTheDefault)
{
    // Both models are there when construction returns: the patches, their parts and every value text are
    // ready before a host prepares the instance, and the default one is chosen to sound.
    EXPECT_EQ (engine.overrideProgramType, 102);
    EXPECT_EQ (instrument->getModelState(), 1);
    EXPECT_EQ (instrument->getModelPatchName(), "EN00");
    // One load for each model. lastLoadedPatch also moves when a resident patch is merely chosen,
    // so it tells which one was picked last, while loadCount counts real loads.
    EXPECT_EQ (engine.loadCount, 2);
    EXPECT_EQ (engine.lastLoadedPatch, "EN00");
    EXPECT_EQ (engine.releaseHeadroom, 20); // the models', after the construction's 40
    // Level is multiplied by this scale before it is sent: 0.5 goes out as 0.4 in
    // RoutingOfEveryGroup.
    EXPECT_FLOAT_EQ (instrument->getLevelScale(), 0.8f);
    EXPECT_EQ (instrument->getEffectPart (0), 3);
    EXPECT_EQ (std::string (instrument->getPatchNameField()), "Vantor");
    for (int part = 1; part <= 10; ++part)
        EXPECT_FLOAT_EQ (engine.last ("param", part, toInt (PartParameterId::voiceMuteFadeout)), 0.07f) << part;
}

TEST_F (Fixture, AModelSwitchIsAChoiceMadeAtOnceWithoutAReload)
{
    // The log is not cleared here: its size before and after shows that choosing a model sends no
    // row to the engine.
    const auto callsBefore = engine.calls.size();
    instrument->setParameterValue (0, 0.0f);
    EXPECT_EQ (engine.lastLoadedPatch, "EN01");
    EXPECT_EQ (instrument->getModelPatchName(), "EN01");
    EXPECT_EQ (engine.loadCount, 2); // nothing is loaded
    EXPECT_EQ (engine.calls.size(), callsBefore); // and no row is written again

    instrument->setParameterValue (0, 1.0f);
    EXPECT_EQ (engine.lastLoadedPatch, "EN00");
    EXPECT_EQ (engine.loadCount, 2);
}

TEST_F (Fixture, ModelSwitchThreshold)
{
    // The switch turns on only above 0.5, so the exact middle chooses EN01. The instrument starts
    // on EN00, which makes this first set a real change.
    instrument->setParameterValue (0, 0.5f);
    EXPECT_EQ (instrument->getModelPatchName(), "EN01");
    EXPECT_EQ (engine.lastLoadedPatch, "EN01");

    instrument->setParameterValue (0, 0.51f);
    EXPECT_EQ (instrument->getModelPatchName(), "EN00");
    EXPECT_EQ (engine.lastLoadedPatch, "EN00");
}

TEST_F (Fixture, ModelPartsFound)
{
    // Spring Reverb, Delay, EQ, Tinctor, Chorus
    const int effects[] = { 3, 4, 5, 6, 7 };
    // Effect 0 is Spring Reverb at part 3 and effect 4 is Chorus at part 7; RoutingOfEveryGroup
    // relies on these same part numbers for its effect rows.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (instrument->getEffectPart (i), effects[i]);
    // Viola, Violin, Trumpet, Horn, Contra Bass, Cello count back from the last sample part.
    const int sections[] = { 12, 13, 14, 15, 16, 17 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (instrument->getSectionPart (i), sections[i]);
}

TEST (MorrowVantorModel, AMissingModelPatchLeavesTheOtherModelSounding)
{
    RecordingEngine engine;
    engine.patches = { "EN01" }; // "EN00" is not in the archive
    MorrowVantor instrument (engine);
    // Only the patch that exists is loaded, and it sounds although row 0 starts at 1 and asks for
    // the other.
    EXPECT_EQ (engine.loadCount, 1);
    EXPECT_EQ (engine.lastLoadedPatch, "EN01");
    EXPECT_EQ (instrument.getModelPatchName(), ""); // the model the row names is not there
    // Parts and level scale are known from the patch that did load, even while the chosen model
    // has none.
    EXPECT_EQ (instrument.getEffectPart (0), 3);
    EXPECT_FLOAT_EQ (instrument.getLevelScale(), 0.8f);
    EXPECT_FLOAT_EQ (engine.last ("control", 0, 256), 1.0f); // every row reaches the engine

    instrument.setParameterValue (0, 0.0f);
    EXPECT_EQ (instrument.getModelPatchName(), "EN01");
    instrument.setParameterValue (0, 1.0f); // the missing model: the one that sounds plays on
    EXPECT_EQ (engine.lastLoadedPatch, "EN01");
}

TEST_F (Fixture, RoutingOfEveryGroup)
{
    // Without a loaded model patch, sections and effects have no part and Level sends 0.
    RecordingEngine noModel;
    noModel.patches = { "P0" }; // neither model's patch is in the archive
    MorrowVantor partless (noModel);
    noModel.calls.clear();
    // Three writes leave one call: Viola's switch and Chorus Rate have no part to go to and are
    // dropped, while Level still goes out, as 0.
    partless.setParameterValue (1, 0.0f);
    partless.setParameterValue (38, 0.25f);
    partless.setParameterValue (70, 1.0f);
    ASSERT_EQ (noModel.calls.size(), 1u);
    EXPECT_FLOAT_EQ (noModel.last ("param", 0, toInt (GlobalParameterId::masterLevel)), 0.0f);

    engine.calls.clear();

    struct Case
    {
        int index;
        float value;
        const char* what;
        int part;
        int id;
        float sent;
    };
    // Section and effect switches are sent inverted, as a mute: row value 0 sends 1, and 1 sends
    // 0.
    constexpr int mute = toInt (PartParameterId::mute);
    // Effect parameters are addressed as an offset from this id, within the part that holds the
    // effect.
    constexpr int firstEffectParameter = storedIdOf (PartDispatchId::effectParameterFirst);
    // Vibrato Speed uses the upper half of the range, 0.5 + 0.2 / 2 = 0.6. Sample Poly at 1 stands
    // for 50 and goes out as 50 / 96, about 0.52. Level 0.5 times the scale 0.8 gives 0.4.
    const Case cases[] = {
        { 36, 0.2f, "param", 0, toInt (GlobalParameterId::lfo1Rate), 0.6f }, // vibrato speed is offset
        { 69, 1.0f, "param", 0, toInt (GlobalParameterId::polyphony), 50.0f / 96.0f }, // polyphony scaled
        { 70, 0.5f, "param", 0, toInt (GlobalParameterId::masterLevel), 0.4f }, // level scaled by the patch's level
        { 2, 0.3f, "control", 0, 256, 0.3f },
        { 25, 1.0f, "control", 0, 274, 1.0f },
        { 35, 0.7f, "control", 0, 284, 0.7f },
        { 1, 0.0f, "param", 12, mute, 1.0f }, // Viola off mutes its part
        { 21, 1.0f, "param", 17, mute, 0.0f }, // Cello on
        { 37, 1.0f, "param", 7, mute, 0.0f }, // Chorus on
        { 38, 0.25f, "param", 7, firstEffectParameter + 2, 0.25f }, // Chorus Rate
        { 61, 0.1f, "param", 4, firstEffectParameter, 0.1f }, // Del Mix
        { 50, 0.9f, "param", 5, firstEffectParameter + 8, 0.9f }, // EQ Low
        { 68, 0.3f, "param", 3, firstEffectParameter + 5, 0.3f }, // Reverb Mix
        { 48, 2.0f, "param", 6, firstEffectParameter + 7, 1.0f }, // out of range is clamped
    };

    // Each case has a target of its own, so a value sent by an earlier case cannot satisfy a later
    // one.
    for (const auto& c : cases)
    {
        instrument->setParameterValue (c.index, c.value);
        EXPECT_FLOAT_EQ (engine.last (c.what, c.part, c.id), c.sent) << c.index;
    }
}

TEST_F (Fixture, IndexesOutsideTheTableAreIgnored)
{
    engine.calls.clear();
    // The smallest int is included because an index check that negates or subtracts would overflow
    // on it.
    for (int index : { -1, 71, 1000, std::numeric_limits<int>::min() })
    {
        instrument->setParameterValue (index, 0.5f);
        EXPECT_EQ (instrument->getParameterValue (index), 0.0f);
        EXPECT_EQ (instrument->getParameterName (index), "");
        EXPECT_EQ (instrument->getParameterText (index), "");
        // A bad index reports the same count as a continuous row, not zero steps.
        EXPECT_EQ (instrument->getParameterNumSteps (index), 0x7fffffff);
    }
    EXPECT_TRUE (engine.calls.empty());
}

TEST_F (Fixture, NaNBecomesTheDefault)
{
    // Row 58 has the default 0.9, away from both ends, so a NaN that was clamped instead of
    // replaced would show.
    instrument->setParameterValue (58, kNaN);
    EXPECT_EQ (instrument->getParameterValue (58), 0.9f);
    instrument->setParameterValue (58, -4.0f);
    EXPECT_EQ (instrument->getParameterValue (58), 0.0f);
}

TEST_F (Fixture, BodyLayout)
{
    juce::MemoryBlock block;
    instrument->savePatchToMemory (block);
    // 64 name bytes, 4 for the version, 4 for the count and 71 floats of 4 bytes make 72 + 284 =
    // 356.
    ASSERT_EQ (block.getSize(), 356u);
    const auto* p = static_cast<const char*> (block.getData());
    // The name's six letters are followed by zeros up to byte 63. Stray bytes there could make two
    // saves of the same state differ.
    EXPECT_EQ (std::memcmp (p, "Vantor\0\0", 8), 0);
    for (int i = 6; i < 64; ++i)
        EXPECT_EQ (p[i], 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (p + 64), 3u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (p + 68), 71u);
    float v;
    // Row i lies at 72 + 4 * i, so row 58 is at byte 304.
    std::memcpy (&v, p + 72 + 4 * 58, 4);
    EXPECT_EQ (v, 0.9f);
}

TEST_F (Fixture, BodyRoundTrip)
{
    // Since 37 and 100 share no factor, the loop hands out 70 different values (0.37, 0.74, 0.11
    // and so on), and a row restored into the wrong place shows. Row 0 keeps its default.
    for (int i = 1; i < 71; ++i)
        instrument->setParameterValue (i, (float) ((i * 37) % 100) / 100.0f);
    // The two snapping rows get exact steps, index 12 of 24 and 7 of 19, so the value given is
    // already the value held.
    instrument->setParameterValue (30, 12.0f / 24.0f);
    instrument->setParameterValue (55, 7.0f / 19.0f);

    juce::MemoryBlock block;
    instrument->savePatchToMemory (block);

    RecordingEngine otherEngine;
    MorrowVantor restored (otherEngine);
    ASSERT_EQ (restored.loadPatchFromMemory (block.getData(), block.getSize()), PatchLoadStatus::valid);
    for (int i = 0; i < 71; ++i)
        EXPECT_EQ (restored.getParameterValue (i), instrument->getParameterValue (i)) << i;
}

TEST_F (Fixture, BodyLoadStatuses)
{
    // 0.25 is the mark: the longer bodies below carry 0.75 in the same row, so a refused body that
    // is applied after all would show.
    instrument->setParameterValue (44, 0.25f);

    struct Case
    {
        const char* what;
        int version;
        int count;
        std::size_t size;
        PatchLoadStatus status;
    };
    // Where two faults meet, the status tells the order of the checks: version 4 with 70 values
    // reports the count, so the count is judged before the version. The huge count has to be
    // refused before it serves as a length, since four times it overflows a 32-bit int.
    const Case cases[] = {
        { "header only", 3, 71, 72, PatchLoadStatus::invalidDataBlock },
        { "newer", 4, 71, 356, PatchLoadStatus::newerVersion },
        { "older", 2, 71, 356, PatchLoadStatus::unknownVersion },
        { "fewer values", 3, 70, 356, PatchLoadStatus::parameterMismatch },
        { "newer with fewer values", 4, 70, 356, PatchLoadStatus::parameterMismatch },
        { "short body", 3, 71, 200, PatchLoadStatus::invalidDataBlock },
        { "one byte short", 3, 71, 355, PatchLoadStatus::invalidDataBlock },
        { "hostile count", 3, 0x7fffffff, 356, PatchLoadStatus::parameterMismatch },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto block = body (c.version, c.count, c.size);
        // a different value in the body must not be applied on failure
        if (block.getSize() >= 72 + 4 * 45)
        {
            // Row 44 ends at byte 72 + 4 * 45 = 252, so the bodies of 72 and 200 bytes are too
            // short to carry the value and are left as they are.
            const float other = 0.75f;
            std::memcpy (static_cast<char*> (block.getData()) + 72 + 4 * 44, &other, 4);
        }
        EXPECT_EQ (instrument->loadPatchFromMemory (block.getData(), block.getSize()), c.status);
        EXPECT_EQ (instrument->getParameterValue (44), 0.25f);
    }

    // A null pointer is refused even when it comes with the length of a full body.
    EXPECT_EQ (instrument->loadPatchFromMemory (nullptr, 356), PatchLoadStatus::invalidDataBlock);
}

TEST_F (Fixture, SteppedRowsSnapAfterEveryLoad)
{
    instrument->setParameterValue (30, 0.51f);
    instrument->setParameterValue (55, 0.33f);
    auto block = body (4, 71, 356);
    EXPECT_EQ (instrument->loadPatchFromMemory (block.getData(), block.getSize()), PatchLoadStatus::newerVersion);
    // 0.51 belongs to step 12 of 0 to 24 and 0.33 to step 6 of 0 to 19; both rows read back as the
    // exact step after a status other than valid, too.
    EXPECT_FLOAT_EQ (instrument->getParameterValue (30), 12.0f / 24.0f);
    EXPECT_FLOAT_EQ (instrument->getParameterValue (55), 6.0f / 19.0f);
}

// Formant and Del Time take the step their text names when set, as a load gives them, so that what is set,
// saved, loaded and saved again stays the same bytes. Other stepped rows keep the value they are given.
TEST_F (Fixture, SteppedRowsHoldTheStepTheirTextNamesHoweverTheyAreSet)
{
    // The expected steps fit a range cut into equal parts, one per step, not rounding to the
    // nearest step value. 0.398 * 25 = 9.95 falls in part 9, which is -12 + 9 = -3, while 0.398 *
    // 24 = 9.55 would round to 10, or -2. A value on a border belongs to the lower part: for Del
    // Time 0.5 * 20 = 10 gives step 9.
    const struct
    {
        int row;
        float set, held;
    } cases[] = {
        { 30, 0.51f, 12.0f / 24.0f },
        { 30, 0.398f, 9.0f / 24.0f }, // shows -3; the engine rounded the value itself to -2
        { 30, 0.0f, 0.0f },
        { 30, 1.0f, 1.0f },
        { 30, 0.999f, 1.0f },
        { 55, 0.33f, 6.0f / 19.0f },
        { 55, 0.5f, 9.0f / 19.0f },
        { 55, 0.9999f, 1.0f },
        { 55, 5.0f / 19.0f, 5.0f / 19.0f },
        { 4, 0.4f, 0.4f }, // an octave row is not snapped
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + " set to " + juce::String (c.set));
        // The text is taken from the raw value before the set, so that it can be compared with the
        // text of the value then held.
        const auto text = instrument->getParameterTextForValue (c.row, c.set);
        instrument->setParameterValue (c.row, c.set);
        EXPECT_EQ (instrument->getParameterValue (c.row), c.held);
        EXPECT_EQ (instrument->getParameterText (c.row), text) << "the step held is the step shown";

        juce::MemoryBlock saved, again;
        instrument->savePatchToMemory (saved);
        ASSERT_EQ (instrument->loadPatchFromMemory (saved.getData(), saved.getSize()), PatchLoadStatus::valid);
        instrument->savePatchToMemory (again);
        EXPECT_TRUE (saved == again);
    }
}

TEST_F (Fixture, BodyValuesAreSanitised)
{
    // Bad values do not make a body invalid: the load is accepted and the three rows are repaired,
    // the NaN to the default 0.9, 7 to 1 and -1 to 0.
    auto block = body (3, 71, 356);
    auto* values = static_cast<char*> (block.getData()) + 72;
    const float nan = kNaN, big = 7.0f, negative = -1.0f;
    std::memcpy (values + 4 * 58, &nan, 4);
    std::memcpy (values + 4 * 59, &big, 4);
    std::memcpy (values + 4 * 60, &negative, 4);
    ASSERT_EQ (instrument->loadPatchFromMemory (block.getData(), block.getSize()), PatchLoadStatus::valid);
    EXPECT_EQ (instrument->getParameterValue (58), 0.9f);
    EXPECT_EQ (instrument->getParameterValue (59), 1.0f);
    EXPECT_EQ (instrument->getParameterValue (60), 0.0f);
}

namespace
{
// Values no host should send, and the value a row takes for each: its default for a NaN, else the end
// nearest to it, and +0 for a -0 or a subnormal (no sign, no denormal arithmetic further in).
struct BadValue
{
    const char* name;
    float value;
    // Kept as a kind and not as a number because the default differs from row to row; cleanedValue
    // turns it into the number for a given row.
    enum Becomes
    {
        rowDefault,
        zero,
        one
    } becomes;
};

// 1e-40 is below the smallest normal float, about 1.2e-38, which makes it subnormal. Infinities
// count as out of range and go to the end on their side.
const BadValue badValues[] = {
    { "NaN", kNaN, BadValue::rowDefault },
    { "+infinity", std::numeric_limits<float>::infinity(), BadValue::one },
    { "-infinity", -std::numeric_limits<float>::infinity(), BadValue::zero },
    { "-0", -0.0f, BadValue::zero },
    { "a subnormal", 1.0e-40f, BadValue::zero },
    { "a negative subnormal", -1.0e-40f, BadValue::zero },
    { "above 1", 1.5f, BadValue::one },
    { "the largest float", std::numeric_limits<float>::max(), BadValue::one },
    { "below 0", -0.25f, BadValue::zero },
};

float cleanedValue (const MorrowVantor& instrument, int row, const BadValue& bad)
{
    switch (bad.becomes)
    {
        case BadValue::rowDefault: return instrument.getParameterDefaultValue (row);
        case BadValue::one: return 1.0f;
        case BadValue::zero: break;
    }
    return 0.0f;
}

// Compares the bytes because == would call -0 and +0 equal, and a NaN unequal to itself.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// The engine calls a write made, each value the same to the bit as those of `expected`.
void expectSameCalls (const std::vector<RecordingEngine::Call>& made, const std::vector<RecordingEngine::Call>& expected)
{
    // Lists of different length stop here, before the loop could index past the shorter one. The
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ (made.size(), expected.size());
    for (size_t i = 0; i < made.size(); ++i)
    {
        EXPECT_EQ (made[i].what, expected[i].what) << "call " << i;
        EXPECT_EQ (made[i].part, expected[i].part) << "call " << i;
        EXPECT_EQ (made[i].id, expected[i].id) << "call " << i;
        EXPECT_TRUE (sameBits (made[i].value, expected[i].value))
            << "call " << i << " sent " << made[i].value << ", not " << expected[i].value;
    }
}
} // namespace

// Each bad value through each way a value enters the instrument (a host's or the editor's set, which automation
// and the VST3 processor's changes arrive by; a body load as a program or preset that tells the host; a state
// restore or a program chosen in the audio; a text query): every row holds the cleaned value, and the engine
// receives exactly what the cleaned value itself sends it.
TEST_F (Fixture, BadValuesAreCleanedOnceOnEveryWayIn)
{
    // Builds a body of the valid version, count and size whose row i holds valueOfRow (i), written
    // as raw bytes so that no setter cleans it first.
    const auto bodyOf = [this] (auto valueOfRow)
    {
        auto block = body (3, 71, 356);
        for (int i = 0; i < 71; ++i)
        {
            const float v = valueOfRow (i);
            std::memcpy (static_cast<char*> (block.getData()) + 72 + 4 * i, &v, 4);
        }
        return block;
    };
    // Returns a copy of the log, so the next write may clear it while the earlier list is still
    // needed.
    const auto callsOf = [this] (const std::function<void()>& write)
    {
        engine.calls.clear();
        write();
        return engine.calls;
    };

    for (const auto& bad : badValues)
    {
        SCOPED_TRACE (bad.name);
        // The clean value is set first and the bad one after it; both must leave the same calls
        // and the same bits. The held value is read back, not assumed, because some rows snap what
        // they are given. Equal lists also need a set to send its calls when the row already holds
        // that value.
        for (int row = 0; row < 71; ++row)
        {
            SCOPED_TRACE (row);
            const float clean = cleanedValue (*instrument, row, bad);
            const auto expected = callsOf ([&] { instrument->setParameterValue (row, clean); });
            const float held = instrument->getParameterValue (row);
            expectSameCalls (callsOf ([&] { instrument->setParameterValue (row, bad.value); }), expected);
            EXPECT_TRUE (sameBits (instrument->getParameterValue (row), held));
            EXPECT_EQ (instrument->getParameterTextForValue (row, bad.value),
                       instrument->getParameterTextForValue (row, clean));
        }

        // The same comparison for whole bodies: one with the bad value in every row, against one
        // with each row's clean value.
        const auto badBody = bodyOf ([&] (int) { return bad.value; });
        const auto cleanBody = bodyOf ([&] (int row) { return cleanedValue (*instrument, row, bad); });
        const auto expected = callsOf ([&] { instrument->loadPatchFromMemory (cleanBody.getData(), 356); });
        std::vector<float> held;
        for (int row = 0; row < 71; ++row)
            held.push_back (instrument->getParameterValue (row));
        expectSameCalls (callsOf ([&] { instrument->loadPatchFromMemory (badBody.getData(), 356); }), expected);
        for (int row = 0; row < 71; ++row)
            EXPECT_TRUE (sameBits (instrument->getParameterValue (row), held[(size_t) row])) << "row " << row;
    }
}

TEST_F (Fixture, BodyLoadSetsEveryRowAndAppliesTheModelAtOnce)
{
    // Rows 0 and 61 are overwritten in the saved bytes, at offsets 72 and 72 + 4 * 61 = 316; the
    // other rows keep the instrument's values.
    auto block = body (3, 71, 356);
    const float ensembleOff = 0.0f, delayMix = 0.25f;
    std::memcpy (static_cast<char*> (block.getData()) + 72, &ensembleOff, 4);
    std::memcpy (static_cast<char*> (block.getData()) + 72 + 4 * 61, &delayMix, 4);

    const int loadsBefore = engine.loadCount;
    ASSERT_EQ (instrument->loadPatchFromMemory (block.getData(), block.getSize()), PatchLoadStatus::valid);
    EXPECT_EQ (engine.loadCount, loadsBefore); // chosen during the load, nothing reloaded
    EXPECT_EQ (engine.lastLoadedPatch, "EN01");
    EXPECT_EQ (instrument->getParameterValue (0), 0.0f);
    EXPECT_EQ (instrument->getParameterValue (61), 0.25f);

    // The same body with row 0 turned back on shows that a load chooses in both directions.
    const float ensembleOn = 1.0f;
    std::memcpy (static_cast<char*> (block.getData()) + 72, &ensembleOn, 4);
    ASSERT_EQ (instrument->loadPatchFromMemory (block.getData(), block.getSize()), PatchLoadStatus::valid);
    EXPECT_EQ (instrument->getParameterValue (0), 1.0f);
    EXPECT_EQ (engine.lastLoadedPatch, "EN00");
}

TEST_F (Fixture, ModelChangeFromAnotherThreadDuringABodyLoadIsChosenThereWithoutALoad)
{
    // The body load pauses at its first tail row (after its model row); meanwhile host automation on another
    // thread (the audio thread, say) changes the model. The change is a choice made at once on that thread;
    // nothing loads.
    static thread_local bool onLoader = false;
    // Holds the loader thread inside its load until the test releases it. The flag is thread_local
    // so that a notification on the test's own thread passes straight through; waiting there would
    // hang, since that thread does the releasing. It is static because a local struct cannot use
    // an automatic variable of the function around it.
    struct PauseOnLoader : MorrowVantor::HostNotifier
    {
        std::latch paused { 1 }, resume { 1 };
        // Limits the pause to the first notification: a load may give several, and counting a
        // latch below zero is undefined.
        bool pausedOnce = false;
        void tailSettingsChanged() noexcept override
        {
            if (onLoader && ! std::exchange (pausedOnce, true))
            {
                paused.count_down();
                resume.wait();
            }
        }
    } notifier;

    // A second instrument on the fixture's engine. It is declared after the notifier it points to,
    // so it is destroyed before it.
    MorrowVantor notified (engine, &notifier);
    const auto block = body (3, 71, 356); // the model row at its default, 1

    std::thread loader (
        [&]
        {
            onLoader = true;
            notified.loadPatchFromMemory (block.getData(), block.getSize());
        });
    // Returns once the load is past its model row, so the change below comes after it. A load
    // without a tail notification would leave the test waiting here.
    notifier.paused.wait();

    const int loadsBefore = engine.loadCount;
    notified.setParameterValue (0, 0.0f);
    // Read while the loader is still held, so the rest of the load cannot influence it.
    const auto chosen = engine.lastLoadedPatch;

    notifier.resume.count_down();
    loader.join();

    EXPECT_EQ (engine.loadCount, loadsBefore);
    EXPECT_EQ (chosen, "EN01");
    // The remaining rows of the load must not put the body's model back over the later choice.
    EXPECT_EQ (notified.getModelState(), 0);
}

TEST (PatchLoadStatusText, Texts)
{
    EXPECT_EQ (patchLoadStatusText (PatchLoadStatus::valid), "Valid");
    EXPECT_EQ (patchLoadStatusText (PatchLoadStatus::invalidDataBlock), "Invalid data block");
    EXPECT_EQ (patchLoadStatusText (PatchLoadStatus::newerVersion),
               "File was saved with a newer version of the plugin");
    EXPECT_EQ (patchLoadStatusText (PatchLoadStatus::unknownVersion), "Version Unknown");
    EXPECT_EQ (patchLoadStatusText (PatchLoadStatus::parameterMismatch), "Param Mismatch");
    EXPECT_EQ (patchLoadStatusText (PatchLoadStatus::notReady), "Not ready");
}
