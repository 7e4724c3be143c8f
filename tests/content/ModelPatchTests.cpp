// The two model patches: what the instrument requires of them, checked on the images as stored in the
// generated archive.
#include "content/generator/EngineDefaults.h"
#include "content/generator/ModelPatches.h"
#include "dsp/effects/MorFX.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/QZH.h"
#include "tests/content/GeneratedContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vantor::test;

namespace
{
// Reads the two stored model patches back from the generated archive and holds their parameters
// against what the instrument and its engine rely on. The fixture loads one image per test through
// storedPatch(), chosen by the Model parameter, and global() and part() index straight into it.
// Choices such as a part's kind, bank or destination are stored as fractions, so they pass through
// steps() before being compared. The last two tests leave the fixture aside: one compares both
// images, the other checks the generator's defaults against a live part. The tables here follow
// part order, with sections at parts 0 to 5 and effects at 6 to 10.
constexpr const char* sectionNames[] = { "Viola", "Violin", "Trumpet", "Horn", "Contra Bass", "Cello" };
constexpr const char* effectNames[] = { "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb" };
constexpr int effectIds[] = { 21, 106, 81, 17, 18 };

// Truncation turns a stored fraction into a choice index. The scales end in .9 so that 1.0 still
// lands on the last index: 1.0 x 15.9 gives 15, and 0.13 x 15.9 = 2.07 gives 2.
int steps (float value, float scale)
{
    return static_cast<int> (value * scale);
}

// A null block and bytes the reader refuses both end in a default image without parts, so a failed
// load surfaces in the caller's expectations and not here.
PatchImage storedPatch (int item)
{
    auto block = GeneratedContent::get().content().extractItem (contentKindPatch, modelPatchBank, item);
    if (block == nullptr)
        return {};
    return readPatchImage (Bytes (block->data(), block->data() + block->size())).value_or (PatchImage {});
}

struct ModelPatches : ::testing::TestWithParam<Model>
{
    // googletest builds a new fixture object for each test, so every test decodes its own image:
    // item 0 for the ensemble, item 1 for the single model.
    PatchImage image = storedPatch (GetParam() == Model::ensemble ? 0 : 1);
    float global (int id) const { return image.globals[static_cast<std::size_t> (id)]; }
    float part (int index, int id) const
    {
        return image.parts[static_cast<std::size_t> (index)].parameters[static_cast<std::size_t> (id)];
    }
};
} // namespace

TEST_P (ModelPatches, AreStoredUnderTheModelNames)
{
    char name[64];
    GeneratedContent::get().content().getItemName (contentKindPatch, modelPatchBank,
                                                   GetParam() == Model::ensemble ? 0 : 1, name);
    // The name exists twice, in the archive's listing and inside the image itself, and the two
    // must agree.
    EXPECT_STREQ (name, GetParam() == Model::ensemble ? "EN00" : "EN01");
    EXPECT_EQ (image.name, name);
    EXPECT_LT (image.version, 220000000);
    EXPECT_GE (image.version, 200050508); // global 24 is taken as stored
}

TEST_P (ModelPatches, GlobalsMakeTheInstrumentsProgramTypeAndSound)
{
    const float type = global (68);
    // These bounds sit just inside step 15 of the 20.9 scale: 0.718 x 20.9 = 15.006 and 0.765 x
    // 20.9 = 15.989, both truncated to 15.
    EXPECT_GE (type, 0.718f);
    EXPECT_LT (type, 0.765f);
    EXPECT_EQ (steps (type, 20.9f), 15); // the owner's type, which the instrument sets to 102
    EXPECT_GT (global (59), 0.0f);
    EXPECT_GT (global (67), 0.0f);
    EXPECT_FLOAT_EQ (global (56), 0.5f);
    // Step 1 would begin at 1 / 1.9 = 0.5263, so the limit stays just under it.
    EXPECT_LT (global (57), 0.526f);
    EXPECT_EQ (steps (global (57), 1.9f), 0); // poly

    // Master gain 4 x g59^2 x g67^2: audible, and with headroom for chords.
    const float master = 4.0f * global (59) * global (59) * global (67) * global (67);
    // In terms of the product g59 x g67 the limits are above 0.25 and at most 0.5. Both globals at
    // 0.7 give 4 x 0.49 x 0.49 = 0.96, while both at 1 would give 4.
    EXPECT_GT (master, 0.25f);
    EXPECT_LE (master, 1.0f);

    // Written as a positive range test, so a NaN fails as well.
    for (std::size_t id = 0; id < image.globals.size(); ++id)
        EXPECT_TRUE (image.globals[id] >= 0.0f && image.globals[id] <= 1.0f) << "global " << id;
}

TEST_P (ModelPatches, LabelTheInstrumentsKnobs)
{
    EXPECT_EQ (image.labels[0], "Split/Dual");
    EXPECT_EQ (image.labels[1], "Volume Upper");
    EXPECT_EQ (image.labels[2], "Volume Bass");
    EXPECT_FLOAT_EQ (global (14), 0.0f); // Split
    EXPECT_FLOAT_EQ (global (15), 1.0f);
    EXPECT_FLOAT_EQ (global (103), 1.0f);
}

TEST_P (ModelPatches, SectionsAreTheLastSixSoundingSampleParts)
{
    // Six sections and five effects. A patch that did not load stops here, before part() indexes
    // eleven records.
    ASSERT_EQ (image.parts.size(), 11u);
    std::vector<int> soundingSampleParts;
    for (int p = 0; p < 11; ++p)
        if (steps (part (p, 1), 15.9f) == 2 && part (p, 0) <= 0.5f)
            soundingSampleParts.push_back (p);
    // The index below subtracts 6 from an unsigned size, which would wrap with fewer entries.
    // Counting from the end leaves room for other sounding sample parts in front: with eight
    // found, section 0 would be entry 2.
    ASSERT_GE (soundingSampleParts.size(), 6u);
    for (int s = 0; s < 6; ++s)
    {
        const int p = soundingSampleParts[soundingSampleParts.size() - 6 + static_cast<std::size_t> (s)];
        EXPECT_EQ (image.parts[static_cast<std::size_t> (p)].name, sectionNames[s]);
        EXPECT_EQ (steps (part (p, 18), 128.9f), sectionSampleBank) << sectionNames[s];
        EXPECT_EQ (steps (part (p, 19), 128.9f), sectionItem (s, GetParam())) << sectionNames[s];
        EXPECT_GT (part (p, 3), 0.5f) << "ECO off: the part plays part A of its zone list";
    }
}

TEST_P (ModelPatches, EffectPartsFollowTheSoundPartsInChainOrder)
{
    for (int e = 0; e < 5; ++e)
    {
        const int p = 6 + e;
        EXPECT_EQ (image.parts[static_cast<std::size_t> (p)].name, effectNames[e]);
        EXPECT_EQ (steps (part (p, 1), 15.9f), 0);
        // Parameter 19 selects the zone list in a sample part but the effect in a part of kind 0.
        // Id 106 needs a stored value from 106 / 128.9 = 0.8223 to just below 0.8301.
        EXPECT_EQ (steps (part (p, 19), 128.9f), effectIds[e]) << effectNames[e];
        EXPECT_GT (part (p, 0), 0.5f) << "effect sections start switched off";
        EXPECT_EQ (steps (part (p, 20), 15.9f), 0) << "the effect passes the running mix on";
    }
}

TEST_P (ModelPatches, ModulationSlotsRouteTheVibratoToPitchAndTheVolumeKnobToTheAmplitude)
{
    for (int s = 0; s < 6; ++s)
    {
        struct Slot
        {
            int index;
            int modifier;
        };
        for (const auto slot : { Slot { 0, 6 }, Slot { 2, 7 } })
        {
            // A slot takes five parameters in a row: source, modifier, the one at base + 2,
            // destination and depth. Slot 0 starts at 172 and slot 2 at 182. Depth is stored
            // around a centre, 0.5 for none and 0.0 for -1.
            const int base = 172 + 5 * slot.index;
            EXPECT_EQ (steps (part (s, base), 71.9f), 23) << "source LFO 1";
            EXPECT_EQ (steps (part (s, base + 1), 71.9f), slot.modifier);
            EXPECT_FLOAT_EQ (part (s, base + 2), 1.0f) << "plain product";
            EXPECT_EQ (steps (part (s, base + 3), 15.9f), 1) << "destination pitch";
            EXPECT_FLOAT_EQ (part (s, base + 4), 0.5f) << "depth 0 until the vibrato controls open it";
        }
        // Slots 1 and 3 scale the amplitude by the half's volume knob (its two destinations are their
        // parameters): Constant x Constant onto "Amp" at depth -1, a factor of 1 until the knob bends them.
        for (const int slot : { 1, 3 })
        {
            const int base = 172 + 5 * slot;
            EXPECT_EQ (steps (part (s, base), 71.9f), 1) << "source Constant";
            EXPECT_EQ (steps (part (s, base + 1), 71.9f), 1) << "modifier Constant";
            EXPECT_FLOAT_EQ (part (s, base + 2), 0.0f);
            EXPECT_EQ (steps (part (s, base + 3), 15.9f), 5) << "destination Amp";
            EXPECT_FLOAT_EQ (part (s, base + 4), 0.0f) << "depth -1";
        }
        // A knob destination is stored 16 below the parameter id it moves. Slot 1's target is 172
        // + 5 + 2 = 179, stored as step 163, and slot 3's is 189, stored as step 173. The knob
        // therefore moves base + 2 in both slots and leaves their depth at -1.
        EXPECT_EQ (steps (part (s, 10), 235.9f) + 16, 172 + 5 * 1 + 2) << "knob 2's first destination";
        EXPECT_EQ (steps (part (s, 12), 235.9f) + 16, 172 + 5 * 3 + 2) << "knob 2's second destination";
    }
}

TEST_P (ModelPatches, ControlledSectionValuesSitAtTheControlsNeutralPoints)
{
    // The instrument's controls map onto these part values; with the patch at the control's own value the
    // control restores the patch exactly when it comes back to its default.
    constexpr float octaveCentres[] = { 0.5f, 0.625f, 0.5f, 0.5f, 0.375f, 0.5f };
    for (int s = 0; s < 6; ++s)
    {
        EXPECT_FLOAT_EQ (part (s, 139), 0.7062688f) << "full section volume";
        // One octave is 0.125 away from the centre: the violin at 0.625 plays an octave up, the
        // contra bass at 0.375 an octave down.
        EXPECT_FLOAT_EQ (part (s, 70), octaveCentres[s]);
        EXPECT_FLOAT_EQ (part (s, 22), 0.5f) << "formant 0";
        EXPECT_FLOAT_EQ (part (s, 74), 0.0f) << "age 0";
        EXPECT_FLOAT_EQ (part (s, 132), 0.5f) << "no velocity to level";
        EXPECT_FLOAT_EQ (part (s, 106), 1.0f) << "filter open";
    }
}

TEST (ModelPatches, DifferOnlyInTheZoneListsTheSectionsPlay)
{
    auto on = storedPatch (0);
    auto off = storedPatch (1);
    ASSERT_EQ (on.parts.size(), off.parts.size());
    EXPECT_EQ (on.globals, off.globals);
    for (std::size_t p = 0; p < on.parts.size(); ++p)
        for (std::size_t id = 0; id < 256; ++id)
        {
            // The exemption only permits a difference. That each model names its own zone list is
            // checked with the section parts above.
            const bool zoneListItem = p < 6 && id == 19;
            EXPECT_TRUE (zoneListItem || on.parts[p].parameters[id] == off.parts[p].parameters[id])
                << "part " << p << " id " << id;
        }
}

TEST (ModelPatches, StartFromTheValuesOfAFreshPart)
{
    // The generator's copy of a new part's values, against the engine's own.
    struct NoEngine final : QZH
    {
        void queueContentRelease (std::uint32_t) override {}
        void retireEffect (std::unique_ptr<MorFX>) override {}
    } engine;
    MorrowSharedState shared;
    // The part gets no content, as the test only reads its parameters. The engine and shared state
    // are declared first so that they outlive the part that points to them.
    MorrowElement fresh (nullptr, &engine, &shared, 1);
    const auto& defaults = enginePartDefaults();
    for (int id = 0; id < 256; ++id)
        EXPECT_FLOAT_EQ (defaults[static_cast<std::size_t> (id)], fresh.getParameter (id)) << "part parameter " << id;
}

// The generator supplies the test name suffix, so a failure reads EN00 or EN01 instead of an
// index.
INSTANTIATE_TEST_SUITE_P (BothModels, ModelPatches, ::testing::Values (Model::ensemble, Model::single),
                          [] (const auto& testCase)
                          { return testCase.param == Model::ensemble ? std::string ("EN00") : std::string ("EN01"); });
