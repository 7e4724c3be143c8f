/*
 * Loads patches that leave their program type to the owner and checks the controls the engine
 * builds for that type: their count, names, texts and the part values they move. InstrumentEngine
 * joins an engine to a recording owner and loads the patch; a test then moves controls through the
 * engine and reads the outcome from the part values, the control table behind the probe and the
 * recorded changes. The override type must be set before the patch is loaded. One test has its own
 * thread stand in for the audio thread.
 */
#include "engine/MidiMessageNames.h"
#include "engine/ProgramType.h"
#include "engine/core/MorrowOwner.h"
#include "engine/parts/MorrowElement.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using vantor::harness::EngineHarness;
using vantor::harness::PatchImageBuilder;

namespace
{
// Step 2 of a value scaled by 15.9; the added half lands mid-step at 2.5, so float rounding cannot
// tip it into a neighbouring step.
constexpr float sampleKind = 2.5f / 15.9f;
constexpr float sectionVolume = 0.7062688f; // the patch's own section level: 0 dB

struct ControlChangeRecorder final : MorrowOwner
{
    void controlChanged (int id, float value) override { changes.emplace_back (id, value); }
    std::vector<std::pair<int, float>> changes;
};

// The instrument's patch: program type 15 stands for the owner's type, here 102; one sounding sample part
// per section.
std::vector<std::uint8_t> instrumentPatch (int sections)
{
    PatchImageBuilder image;
    image.programType (program_type::useOverride).label (1, "Split/Dual");
    for (int s = 0; s < sections; ++s)
    {
        const int record = image.addPart ("Section " + std::to_string (s + 1));
        image.part (record, PartParameterId::mute, 0.0f)
            .part (record, PartParameterId::elementType, sampleKind)
            .part (record, PartParameterId::outputLevel, sectionVolume);
        // Each section gets its own attack, 0.1 for the first up to 0.6 for the sixth, so a test
        // can tell whether every part returns to its own value.
        image.part (record, PartParameterId::attack, 0.1f * static_cast<float> (s + 1));
    }
    return image.build();
}

std::string controlText (Morrow& engine, int id, float value)
{
    // The filler text shows up in the comparison if the call writes nothing.
    char text[64] = "untouched";
    engine.getControlText (id, text, sizeof (text), value);
    return text;
}

struct InstrumentEngine
{
    explicit InstrumentEngine (int sections) : harness ({ 48000.0f, 256, &owner })
    {
        // Must precede the load: the patch carries only useOverride, so the 102 comes from here.
        harness.engine().setOverrideProgramType (102);
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed load
        // is reported and the test runs on.
        EXPECT_TRUE (harness.loadPatch (instrumentPatch (sections)));
    }

    Morrow& engine() { return harness.engine(); }
    MorrowProbe probe() const { return harness.probe(); }

    // Declared before the harness, which keeps company with its address: the owner is then built
    // first and destroyed last.
    ControlChangeRecorder owner;
    EngineHarness harness;
};

TEST (EngineControls, AnInstrumentPatchBuildsItsControls)
{
    InstrumentEngine e (6);
    ASSERT_EQ (e.probe().programType(), 102);
    ASSERT_EQ (e.probe().controlCount(), 29);
    EXPECT_STREQ (e.probe().controlTable().row (256)->getName(), "Viola Vol");
    EXPECT_STREQ (e.probe().controlTable().row (274)->getName(), "Split/Dual");

    // The section level of the patch is the top of the volume control's range.
    EXPECT_FLOAT_EQ (e.probe().controlTable().row (256)->getValue(), 1.0f);
    e.engine().setControl (256, 0.5f);
    EXPECT_FLOAT_EQ (e.engine().getParameter (1, PartParameterId::outputLevel), sectionVolume * 0.5f);
    e.engine().setControl (256, 1.0f);
    EXPECT_FLOAT_EQ (e.engine().getParameter (1, PartParameterId::outputLevel), sectionVolume);

    // Crescendo moves every section's attack and returns them at its neutral position.
    const float neutral = e.probe().controlTable().row (277)->getValue();
    // The neutral position was read before this move, as the row's value changes with it.
    e.engine().setControl (277, 1.0f);
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ (e.engine().getParameter (p, PartParameterId::attack), 1.0f) << p;
    e.engine().setControl (277, neutral);
    for (int p = 1; p <= 6; ++p)
        EXPECT_NEAR (e.engine().getParameter (p, PartParameterId::attack), 0.1f * static_cast<float> (p), 1e-6f) << p;

    // Applied controls reach the owner; ids outside the table do not.
    e.engine().setControl (300, 0.5f);
    e.engine().setControl (255, 0.5f);
    // Two moves of 256 and two of 277 make four; index 2 is the first move of 277. The calls for
    // 300 and 255 add nothing.
    ASSERT_EQ (e.owner.changes.size(), 4u);
    EXPECT_EQ (e.owner.changes[2], std::make_pair (277, 1.0f));
}

TEST (EngineControls, AControlMovedOnTheAudioThreadActsAtOnce)
{
    // Host automation reaches the engine on the audio thread: the audio side applies the row itself, in
    // the block the move comes with, not at a later tick of the message thread.
    InstrumentEngine e (6);
    const std::uint8_t breath[] = { midi_status::controlChange, midi_controller::breath, 10 };
    e.engine().handleMidiEvent (breath, 3, false); // this thread now plays the audio thread
    e.engine().setControl (256, 0.5f);
    EXPECT_FLOAT_EQ (e.engine().getParameter (1, PartParameterId::outputLevel), sectionVolume * 0.5f);
    ASSERT_EQ (e.owner.changes.size(), 1u);
    EXPECT_EQ (e.owner.changes[0], std::make_pair (256, 0.5f));

    // Nothing was left for the tick.
    e.engine().audioThreadMark().forget();
    // With the mark forgotten this thread is the message thread again; a move that had also been
    // queued would now be reported a second time.
    e.harness.tick();
    EXPECT_EQ (e.owner.changes.size(), 1u);
    EXPECT_FLOAT_EQ (e.engine().getParameter (1, PartParameterId::outputLevel), sectionVolume * 0.5f);
}

TEST (EngineControls, TextsComeFromTheSectionParts)
{
    InstrumentEngine e (6);
    // The value is passed in, so no control moves. For 257, 64 steps span half the range: 0.495
    // lies 0.005 * 128 = 0.64 of a step left of centre and reads L1. Ids 300 and 100 have no row.
    const struct
    {
        int id;
        float value;
        const char* text;
    } cases[] = { { 256, 0.5f, "+0.0 dB" }, { 256, 1.0f, "+12.0 dB" }, { 256, 0.005f, "-oo" },
                  { 257, 1.0f, "R64" },     { 257, 0.5f, "<C>" },      { 257, 0.495f, "L1" },
                  { 277, 0.25f, "250 ms" }, { 277, 0.5f, "1.00 s" },   { 277, 1.0f, "32.00 s" },
                  { 300, 0.5f, "-" },       { 100, 0.5f, "-" } };
    for (const auto& c : cases)
        EXPECT_EQ (controlText (e.engine(), c.id, c.value), c.text) << c.id << " at " << c.value;
}

TEST (EngineControls, ThreeSectionPartsLeaveTheFirstSectionsEmpty)
{
    InstrumentEngine e (3);
    // Sections lie three ids apart, so these are the volume rows of the first three of six.
    for (int id : { 256, 259, 262 })
    {
        EXPECT_STREQ (e.probe().controlTable().row (id)->getName(), "--");
        EXPECT_EQ (controlText (e.engine(), id, 0.5f), "-");
    }
    EXPECT_STREQ (e.probe().controlTable().row (265)->getName(), "Horn Vol");
    // Row 271 is the sixth section's, (271 - 256) / 3 = 5 counted from 0, and it moves part 3, the
    // last one present.
    EXPECT_EQ (e.probe().controlTable().row (271)->getTarget (0).part, 3);
}

TEST (EngineControls, ANewPatchRebuildsTheTable)
{
    InstrumentEngine e (6);
    // The new type is checked after the next load, which must also clear the old rows: 256 was a
    // volume control under type 102.
    e.engine().setOverrideProgramType (103);
    PatchImageBuilder other;
    other.programType (program_type::useOverride);
    ASSERT_TRUE (e.harness.loadPatch (other.build()));
    ASSERT_EQ (e.probe().programType(), 103);
    EXPECT_EQ (e.probe().controlCount(), 16);
    EXPECT_FALSE (e.probe().controlTable().row (256)->isInUse());
    EXPECT_EQ (controlText (e.engine(), 256, 0.5f), "-");
}
} // namespace
