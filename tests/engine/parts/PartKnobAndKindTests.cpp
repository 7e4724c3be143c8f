/*
 * Checks what a part does when one of its inputs reaches further than its own setting. Knobs bend
 * the cooked value of a destination on the same or a linked part; a change of kind, ECO state or
 * articulation swaps the sample or wave the part refers to and releases the old one to the engine;
 * modulation slots compile into a separate form; and masks shared between parts follow kind and
 * output. Stored values stay as written through the bending, so taking a knob away brings the
 * plain setting back. Tests that look at releases drain the engine first.
 */
#include "tests/engine/parts/PartTestSupport.h"
#include "engine/PartDispatchId.h"
#include "engine/parts/ArticulationMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <string>

namespace
{
using namespace parts_test;

constexpr float cutoffDestination = 90.5f / 235.9f; // 16 + int(v * 235.9) = 106
// Picks mode 2, the bipolar one: 2.5 / 3.9 scales back to 2.5, the middle of that step.
constexpr float bipolar = 2.5f / 3.9f;

struct KnobFixture : ::testing::Test
{
    MorrowSharedState shared;
    TestEngine engine;
    EffectPartMask mask; // outlives the part, which still publishes its bits as it goes
    MorrowElement part { nullptr, &engine, &shared, 1 };

    // Takes the part as an argument because some tests run two parts side by side.
    void setKind (MorrowElement& p, int kind) { p.setParameter (PartParameterId::elementType, valueFor (kind, 15.9f)); }
};

// Mode 0 passes the position on, mode 1 counts down from the top (0.75 - 1 = -0.25) and mode 2
// measures from the middle (0.75 - 0.5 = 0.25). Program type 16 doubles the bipolar result to 0.5.
// Mode 3 is 0 at the middle and has reached 1 at 0.75. A mode beyond these, such as 7, leaves the
// value as it is.
TEST_F (KnobFixture, KnobValueByMode)
{
    struct Case
    {
        int mode;
        int programType;
        float value;
        float expected;
    };
    for (auto c : { Case { 0, 0, 0.75f, 0.75f }, Case { 1, 0, 0.75f, -0.25f }, Case { 2, 0, 0.75f, 0.25f },
                    Case { 2, 16, 0.75f, 0.5f }, Case { 3, 0, 0.75f, 1.0f }, Case { 3, 0, 0.5f, 0.0f },
                    Case { 7, 0, 0.3f, 0.3f } })
    {
        part.setProgramType (c.programType);
        EXPECT_FLOAT_EQ (part.knobValue (c.mode, c.value), c.expected) << c.mode << " " << c.programType;
    }
}

TEST_F (KnobFixture, BipolarKnobBendsItsDestination)
{
    part.setParameter (PartParameterId::cutoff, 0.5f);
    part.setParameter (PartParameterId::knob1Mode, bipolar);
    part.setParameter (PartParameterId::knob1Depth1, 1.0f);
    part.setParameter (PartParameterId::knob1Destination1, cutoffDestination);
    EXPECT_EQ (part.knobDestination (0), 106);
    part.setParameter (PartParameterId::knob1, 0.75f);
    EXPECT_FLOAT_EQ (part.settings().get (PartFloat::cutoff), 0.75f * 6.931472f + basePitch44100);
    EXPECT_FLOAT_EQ (part.getParameter (PartParameterId::cutoff), 0.5f); // the stored value stays unmodulated

    part.setParameter (PartParameterId::cutoff, 0.9f); // clamped to 1
    EXPECT_FLOAT_EQ (part.settings().get (PartFloat::cutoff), 1.0f * 6.931472f + basePitch44100);

    part.setParameter (PartParameterId::knob1Depth1, 0.0f); // depth 0: bend -0.25
    EXPECT_FLOAT_EQ (part.settings().get (PartFloat::cutoff), 0.65f * 6.931472f + basePitch44100);

    // Moving the destination away re-cooks the old one without the knob.
    part.setParameter (PartParameterId::knob1Destination1, 0.0f);
    EXPECT_EQ (part.knobDestination (0), 16);
    EXPECT_FLOAT_EQ (part.settings().get (PartFloat::cutoff), 0.9f * 6.931472f + basePitch44100);
}

// The links are set on both sides: the companion's knob has to find the part it bends, and the
// part has to find the companion whose knob bends it.
TEST_F (KnobFixture, LinkedPartKnobsBendTheirRedirectPart)
{
    MorrowElement companion { nullptr, &engine, &shared, 1 };
    companion.setLinks (&part, nullptr, nullptr);
    part.setLinks (nullptr, &companion, nullptr);

    part.setParameter (PartParameterId::cutoff, 0.5f);
    companion.setParameter (PartParameterId::knob1Mode, bipolar);
    companion.setParameter (PartParameterId::knob1Depth1, 1.0f);
    companion.setParameter (PartParameterId::knob1Destination1, cutoffDestination);
    companion.setParameter (PartParameterId::knob1, 0.75f);
    EXPECT_FLOAT_EQ (part.settings().get (PartFloat::cutoff), 0.75f * 6.931472f + basePitch44100);
    EXPECT_FLOAT_EQ (companion.settings().get (PartFloat::cutoff), 1.0f * 6.931472f + basePitch44100);

    char text[32] = "unchanged";
    // The knob's trial text reads the linked part's cutoff as well: 0.5 + 0.5 = 1, hence 100 %.
    companion.getKnobDestinationText (14, 0, text, sizeof (text), 1.0f); // trial position: bend +0.5
    EXPECT_STREQ (text, "100 %");
    // The companion dies at the end of this test, but the fixture's part lives on, so the links
    // must be cleared before either holds a pointer to a dead part.
    part.setLinks (nullptr, nullptr, nullptr);
    companion.setLinks (nullptr, nullptr, nullptr);
}

TEST_F (KnobFixture, KindChangeReleasesTheOldKindsItem)
{
    setKind (part, MorrowElement::sampleKind);
    part.setParameter (PartParameterId::kindBank, valueFor (20, 128.9f)); // bank 20
    part.setParameter (PartParameterId::kindItem, valueFor (5, 128.9f)); // item 5
    // A reference is bank x 256 + item, here 20 x 256 + 5 = 5125.
    EXPECT_EQ (part.sampleReference(), 20 * 256 + 5);
    // Empties the list of what the setup released, so the next drain shows only what the kind
    // change gives back.
    engine.drainReleases();

    setKind (part, MorrowElement::analogKind);
    EXPECT_FLOAT_EQ (part.getParameter (PartParameterId::kindItem), 1.0f);
    EXPECT_EQ (engine.drainReleases(), (std::vector<std::uint32_t> { itemKey (2, 0, 20, 5) }));

    // The Analog part's wavetable goes when it becomes a Wavetable part (the wave reference changes kinds).
    part.setParameter (PartParameterId::analogWavetable, valueFor (9, 128.9f));
    EXPECT_EQ (part.waveReference(), 9);
    setKind (part, MorrowElement::wavetableKind);
    const auto released = engine.drainReleases();
    // Stops the test here if nothing was released, since front on an empty vector is undefined.
    ASSERT_FALSE (released.empty());
    EXPECT_EQ (released.front(), itemKey (3, 0, 0, 9));
}

// Leaving the Effect kind resets the stored item to 1.0, which reads as 128, no item, while the
// bank written earlier survives. The reference is therefore 3 x 256 + 128 = 896 until an item is
// selected again, then 3 x 256 + 4 = 772.
TEST_F (KnobFixture, KindChangeFromSampleToWavetableLoadsFromStoredValues)
{
    part.setParameter (PartParameterId::kindBank, valueFor (3, 128.9f));
    part.setParameter (PartParameterId::kindItem, valueFor (4, 128.9f));
    setKind (part, MorrowElement::wavetableKind);
    // Stored 19 became 1.0 (no item) when the Effect kind was left; the bank comes from stored id 18.
    EXPECT_EQ (part.waveReference(), 3 * 256 + 128);
    part.setParameter (PartParameterId::kindItem, valueFor (4, 128.9f));
    EXPECT_EQ (part.waveReference(), 3 * 256 + 4);
}

// The ECO form of an item is a different item, with a reference 65536 higher, so switching must
// release the one held before. The second argument of itemKey tells them apart: 0 for the full
// item, 1 for the ECO one.
TEST_F (KnobFixture, EcoChangeSwapsTheSampleItemPart)
{
    setKind (part, MorrowElement::sampleKind);
    part.setParameter (PartParameterId::kindBank, valueFor (20, 128.9f));
    part.setParameter (PartParameterId::kindItem, valueFor (5, 128.9f));
    engine.drainReleases();
    part.setParameter (PartParameterId::ecoMode, 0.3f); // ECO on
    EXPECT_EQ (part.sampleReference(), 65536 + 20 * 256 + 5);
    EXPECT_EQ (engine.drainReleases(), (std::vector<std::uint32_t> { itemKey (2, 0, 20, 5) }));
    shared.globalEco = 1.0f; // would force ECO off
    part.setParameter (PartParameterId::ecoMode, 0.3f);
    EXPECT_EQ (part.sampleReference(), 20 * 256 + 5);
    EXPECT_EQ (engine.drainReleases(), (std::vector<std::uint32_t> { itemKey (2, 1, 20, 5) }));
}

// The ensemble code is 6 x group + position: 7 is group 1, position 1, and 4 is group 0, position
// 4. It is read when the item is written, so the test writes the item again after changing the
// code. A position without a sample gives 128, no item.
TEST_F (KnobFixture, EnsembleArticulationPicksTheSample)
{
    setKind (part, MorrowElement::sampleKind);
    part.setParameter (storedIdOf (PartDispatchId::sampleArticulation),
                       valueFor (toInt (ArticulationMode::model1Layers), 15.9f));
    shared.ensembleCode = 7.0f; // group 1, position 1
    part.setParameter (PartParameterId::kindItem, 0.9f);
    EXPECT_EQ (part.sampleReference() & 0xFF, 7);
    shared.ensembleCode = 4.0f; // group 0, position 4: none
    part.setParameter (PartParameterId::kindItem, 0.9f);
    EXPECT_EQ (part.sampleReference() & 0xFF, 128);
}

TEST (PartLifetime, DestroyingASamplePartReleasesItsItem)
{
    MorrowSharedState shared;
    TestEngine engine;
    {
        MorrowElement part { nullptr, &engine, &shared, 1 };
        part.setParameter (PartParameterId::elementType, valueFor (MorrowElement::sampleKind, 15.9f));
        part.setParameter (PartParameterId::kindBank, valueFor (20, 128.9f));
        part.setParameter (PartParameterId::kindItem, valueFor (5, 128.9f));
        engine.drainReleases();
    }
    EXPECT_EQ (engine.drainReleases(), (std::vector<std::uint32_t> { itemKey (2, 0, 20, 5) }));
}

// The item to release is the one the articulation picked, which can differ from the item
// parameter: that stays at 5 here while the part may hold 7, 12 or 3. Releasing by the parameter
// would give back an item the part never held and keep the real one in use.
TEST (PartLifetime, DestroyingASamplePartReleasesTheItemItsArticulationPicked)
{
    struct Case
    {
        ArticulationMode articulation;
        float ensembleCode;
        int item; // the item the articulation picks for that ensemble position
    };
    const Case cases[] = {
        { ArticulationMode::model1Layers, 7.0f, 7 }, // group 1, position 1: first candidate
        { ArticulationMode::model1SustainHold, 1.0f, 12 }, // group 0, position 1: third candidate
        { ArticulationMode::model1Loud, 2.0f, 5 }, // position 2 keeps the "Wave" value
        { ArticulationMode::model2AlwaysHold, 17.0f, 3 }, // group 2, position 5: fourth candidate
    };
    for (const auto& c : cases)
    {
        // Each case gets its own engine and shared state, so a release left over from one cannot
        // satisfy another.
        MorrowSharedState shared;
        TestEngine engine;
        {
            MorrowElement part { nullptr, &engine, &shared, 1 };
            part.setParameter (PartParameterId::elementType, valueFor (MorrowElement::sampleKind, 15.9f));
            part.setParameter (storedIdOf (PartDispatchId::sampleArticulation), valueFor (toInt (c.articulation), 15.9f));
            shared.ensembleCode = c.ensembleCode;
            part.setParameter (PartParameterId::kindBank, valueFor (20, 128.9f));
            part.setParameter (PartParameterId::kindItem, valueFor (5, 128.9f));
            ASSERT_EQ (part.sampleReference() & 0xFF, c.item) << toInt (c.articulation);
            engine.drainReleases();
        }
        EXPECT_EQ (engine.drainReleases(), (std::vector<std::uint32_t> { itemKey (2, 0, 20, c.item) }))
            << toInt (c.articulation);
    }
}

// On destruction the part swaps effect 17 for the neutral one, which sends 17 down the usual
// retiring path, and then deletes the neutral one itself. The engine must outlive the part and
// dispose afterwards for 17 to be freed.
TEST (PartLifetime, DestroyingAnEffectPartRetiresAndDeletesItsEffects)
{
    MorrowSharedState shared;
    TestEngine engine;
    const int before17 = destroyedEffects[17].load();
    const int beforeNeutral = destroyedEffects[EffectId::noop].load();
    {
        MorrowElement part { nullptr, &engine, &shared, 1 };
        part.setEffectFactory (&recordingEffectFactory);
        part.setParameter (PartParameterId::kindItem, 17.5f / 128.9f);
        ASSERT_NE (part.insertEffect(), nullptr);
    }
    EXPECT_EQ (destroyedEffects[EffectId::noop].load(), beforeNeutral + 1); // the neutral effect it held at the end
    EXPECT_EQ (destroyedEffects[17].load(), before17); // handed to the engine, not yet deleted
    EXPECT_EQ (engine.retired.dispose(), 0); // audio is not running: deleted at once
    EXPECT_EQ (destroyedEffects[17].load(), before17 + 1);
}

TEST_F (KnobFixture, ModulationSlotCountAndVersion)
{
    EXPECT_EQ (part.modSlotCount(), 0);
    part.setParameter (partModSlotId (3, PartModField::source), valueFor (3, 71.9f)); // slot 3 source "Velocity"
    // The count runs to the highest slot in use, so filling slot 3 alone gives 4, with slots 0 to
    // 2 included although they are empty.
    EXPECT_EQ (part.modSlotCount(), 4);
    EXPECT_EQ (shared.restartMarker.load(), 1.0f);

    const auto before = part.modSlotVersion();
    part.setParameter (partModSlotId (7, PartModField::parameter), 0.3f);
    part.setParameter (partModSlotId (7, PartModField::parameter), 0.4f);
    // The low byte of the version names the slot written last, and the bits above it count the
    // writes in steps of 256, so two writes add 512. Compare the parts separately, as the slot
    // number changes too.
    EXPECT_EQ (part.modSlotVersion() & 0xFF, 7);
    EXPECT_EQ ((part.modSlotVersion() & ~0xFF) - (before & ~0xFF), 512);

    part.setParameter (partModSlotId (3, PartModField::destination), valueFor (3, 15.9f)); // destination "Cutoff"
    part.setParameter (partModSlotId (3, PartModField::parameter), 1.0f); // p = 1
    part.setParameter (partModSlotId (3, PartModField::depth), 1.0f); // depth 4 * 0.25 = 1
    const auto compiled = part.modSlotCompiled (3);
    EXPECT_FLOAT_EQ (compiled.depthFactor, 0.0f); // no modifier: amount = depth, no depth factor
    EXPECT_FLOAT_EQ (compiled.amount, 1.0f * 13.862944f); // in cutoff units
}

TEST_F (KnobFixture, SampleAndHoldOnAnEmptySourceLeavesTheStoredSourceAlone)
{
    constexpr int slot = 2;
    // Each slot takes five ids from 172 on, so slot 2 has its source at 182 and its modifier at
    // 183.
    constexpr int sourceId = 172 + 5 * slot, modifierId = 173 + 5 * slot;
    const auto sourceText = [this]
    {
        char text[64] = {};
        part.getParameterText (sourceId, text, sizeof (text), part.getParameter (sourceId));
        return std::string (text);
    };

    part.setParameter (modifierId, valueFor (43, 71.9f)); // "S+H" with no source: binds the last sample
    EXPECT_EQ (part.modSlotCompiled (slot).source, 99);
    EXPECT_EQ (part.modSlotSettings (slot).source, 0);
    EXPECT_EQ (sourceText(), "");

    part.setParameter (modifierId, valueFor (29, 71.9f)); // back to "Add"
    EXPECT_EQ (part.modSlotCompiled (slot).source, 0);
    EXPECT_EQ (part.modSlotSettings (slot).source, 0);
    EXPECT_EQ (sourceText(), "");

    part.setParameter (sourceId, valueFor (23, 71.9f)); // "LFO 1", then S+H again
    part.setParameter (modifierId, valueFor (43, 71.9f));
    // With a real source the modifier has no need of a replacement, so the compiled slot keeps 23.
    EXPECT_EQ (part.modSlotCompiled (slot).source, 23);
    EXPECT_EQ (sourceText(), "LFO 1");
}

TEST_F (KnobFixture, KindChangesKeepThePartsBitInTheWalkMask)
{
    // Two parts share one mask, as the engine's parts do: each keeps only its own bit, whatever the other does.
    MorrowElement last { nullptr, &engine, &shared, 1 };
    part.attachEffectMask (&mask, 3);
    // Bit 63 is the highest in the word, which would expose a shift done in too narrow a type.
    last.attachEffectMask (&mask, 63);
    EXPECT_TRUE (PartBitWord::holds (mask.effectKind.load(), 3)); // both start as Effect parts
    EXPECT_TRUE (PartBitWord::holds (mask.effectKind.load(), 63));

    struct Case
    {
        int partKind, lastKind;
    };
    for (auto c : { Case { MorrowElement::sampleKind, MorrowElement::effectKind },
                    Case { MorrowElement::sampleKind, MorrowElement::drawbarKind },
                    Case { MorrowElement::effectKind, MorrowElement::drawbarKind },
                    Case { MorrowElement::fmKind, MorrowElement::modelKind },
                    Case { MorrowElement::effectKind, MorrowElement::effectKind } })
    {
        setKind (part, c.partKind);
        setKind (last, c.lastKind);
        ASSERT_EQ (part.kind(), c.partKind);
        ASSERT_EQ (last.kind(), c.lastKind);
        const std::uint64_t bits = mask.effectKind.load();
        EXPECT_EQ (PartBitWord::holds (bits, 3), c.partKind == MorrowElement::effectKind) << c.partKind;
        EXPECT_EQ (PartBitWord::holds (bits, 63), c.lastKind == MorrowElement::effectKind) << c.lastKind;
        EXPECT_EQ (bits & ~((std::uint64_t { 1 } << 3) | (std::uint64_t { 1 } << 63)), 0u);
    }
    // A 64-bit value may not be shifted by 64 or by a negative count, so holds has to refuse such
    // indices itself; with all bits set, only that refusal can give false.
    EXPECT_FALSE (PartBitWord::holds (~std::uint64_t { 0 }, 64)); // no part beyond the mask
    EXPECT_FALSE (PartBitWord::holds (~std::uint64_t { 0 }, -1));
}

// The bit follows whether the part sends at all, not whether the raw value is zero: 0.01 still
// counts as no output.
TEST_F (KnobFixture, OutputModeKeepsThePartsSendBit)
{
    part.attachEffectMask (&mask, 10);
    EXPECT_FALSE (PartBitWord::holds (mask.sendsOutput.load(), 10));
    for (const auto& [value, sends] : { std::pair { 0.5f, true }, { 0.0f, false }, { 1.0f, true }, { 0.01f, false } })
    {
        part.setParameter (storedIdOf (PartDispatchId::effectOutput), value);
        EXPECT_EQ (PartBitWord::holds (mask.sendsOutput.load(), 10), sends) << value;
    }
}

// Expression re-cooks every part's level through followExpression: the part ends as setting "Output Level" to the
// value it holds leaves it, every cooked setting to the bit and the settings and coverage stamps moved alike,
// with the level bent by the part's own knob or a linked part's, and muted; an Effect part (whose level is its
// effect's) it leaves alone.
TEST (PartExpression, FollowingExpressionCooksTheLevelAsSettingItAgainDoes)
{
    constexpr float levelDestination = 123.5f / 235.9f; // 16 + int(v * 235.9) = 139
    struct Case
    {
        const char* name;
        bool ownKnob, linkedKnob, muted;
        int kind = MorrowElement::analogKind;
    };
    const Case cases[] = {
        { "plain", false, false, false },
        { "own knob", true, false, false },
        { "linked part's knob", false, true, false },
        { "both knobs", true, true, false },
        { "muted", false, false, true },
        { "Effect part", true, false, false, MorrowElement::effectKind },
    };
    // A part and a linked companion in one bundle, so that two equal setups can be built and
    // treated differently.
    struct Rig
    {
        MorrowSharedState shared;
        TestEngine engine;
        EffectPartMask mask;
        MorrowElement part { nullptr, &engine, &shared, 1 };
        MorrowElement companion { nullptr, &engine, &shared, 2 };

        explicit Rig (const Case& c)
        {
            part.attachEffectMask (&mask, 0);
            companion.attachEffectMask (&mask, 1);
            for (MorrowElement* p : { &part, &companion })
                p->setParameter (PartParameterId::elementType, valueFor (c.kind, 15.9f));
            companion.setLinks (&part, nullptr, nullptr);
            part.setLinks (nullptr, &companion, nullptr);
            part.setParameter (PartParameterId::outputLevel, 0.6f);
            // Unused choices are null and skipped, so either, both or neither part gets a knob
            // aimed at the output level.
            for (MorrowElement* bending : { c.ownKnob ? &part : nullptr, c.linkedKnob ? &companion : nullptr })
                if (bending != nullptr)
                {
                    bending->setParameter (PartParameterId::knob1Mode, bipolar);
                    bending->setParameter (PartParameterId::knob1Depth1, 0.9f);
                    bending->setParameter (PartParameterId::knob1Destination1, levelDestination);
                    bending->setParameter (PartParameterId::knob1, 0.7f);
                }
            if (c.muted)
                part.setParameter (PartParameterId::mute, 1.0f);
            // Set last, so that nothing in the setup has cooked the level with this gain yet and
            // the step being compared has to bring it in.
            shared.expressionGain = 0.37f * 0.37f + 1e-8f;
        }
        // The companion is destroyed before the part, so the links are cut first and neither is
        // left pointing to the other.
        ~Rig()
        {
            part.setLinks (nullptr, nullptr, nullptr);
            companion.setLinks (nullptr, nullptr, nullptr);
        }
    };
    for (const auto& c : cases)
    {
        Rig set (c), followed (c);
        const auto settingsBefore = set.part.settingsVersion();
        const auto coverageBefore = set.part.coverageStamp();
        // Both setups must start from equal stamps, or the comparison of their later movement
        // would prove nothing.
        ASSERT_EQ (followed.part.settingsVersion(), settingsBefore) << c.name;
        ASSERT_EQ (followed.part.coverageStamp(), coverageBefore) << c.name;

        const bool effectPart = c.kind == MorrowElement::effectKind;
        // For an Effect part the first setup is left alone, so followExpression is compared with
        // doing nothing.
        if (! effectPart)
            set.part.setParameter (PartParameterId::outputLevel, set.part.getParameter (PartParameterId::outputLevel));
        followed.part.followExpression();

        // Without expression, bend or mute the level would be 0.6 x 0.6 x 2 = 0.72. Requiring
        // another value rules out that both setups agree merely because neither cooked anything.
        if (! effectPart)
        {
            EXPECT_NE (followed.part.settings().get (PartFloat::workingLevel), 0.6f * 0.6f * 2.0f) << c.name;
        }
        for (std::size_t s = 0; s < partFloatCount; ++s)
        {
            // The bytes are compared instead of the values, so that 0 and -0 count as different
            // and equal NaN patterns as the same.
            const float a = set.part.settings().get (static_cast<PartFloat> (s));
            const float b = followed.part.settings().get (static_cast<PartFloat> (s));
            EXPECT_EQ (std::memcmp (&a, &b, sizeof a), 0) << c.name << ": float setting " << s;
        }
        for (std::size_t s = 0; s < partIntCount; ++s)
            EXPECT_EQ (set.part.settings().get (static_cast<PartInt> (s)),
                       followed.part.settings().get (static_cast<PartInt> (s)))
                << c.name << ": int setting " << s;
        EXPECT_EQ (followed.part.settingsVersion() - settingsBefore, set.part.settingsVersion() - settingsBefore)
            << c.name;
        EXPECT_EQ (followed.part.coverageStamp(), set.part.coverageStamp()) << c.name;
        EXPECT_EQ (followed.mask.currentWalkVersion(), set.mask.currentWalkVersion()) << c.name;
    }
}
} // namespace
