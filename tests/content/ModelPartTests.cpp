// The model patches' part records applied to engine parts, as a patch load applies them (every id in
// order), with the generated archive as content: the parts take the kinds, zone lists, effects, knobs
// and modulation slots the instrument relies on.
#include "content/generator/ModelPatches.h"
#include "dsp/effects/MorFX.h"
#include "engine/ContentReleaseQueue.h"
#include "engine/parts/AudioBlockClock.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/QZH.h"
#include "engine/parts/RetiredEffects.h"
#include "tests/content/GeneratedContent.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace vantor::test;

namespace
{
class PartsEngine final : public QZH
{
public:
    void queueContentRelease (std::uint32_t itemKey) override { releases.push (itemKey); }
    void retireEffect (std::unique_ptr<MorFX> effect) override { retired.retire (std::move (effect)); }

    ContentReleaseQueue releases;
    AudioBlockClock clock;
    RetiredEffects retired { clock };
};

// The parts of one model patch, applied the way a patch load applies a part record.
struct LoadedModel : ::testing::TestWithParam<Model>
{
    LoadedModel()
    {
        for (std::size_t p = 0; p < image.parts.size(); ++p)
        {
            parts[p] = std::make_unique<MorrowElement> (&content, &engine, &shared, static_cast<int> (p) + 1);
            for (int id = 0; id < 256; ++id)
                parts[p]->setParameter (id, image.parts[p].parameters[static_cast<std::size_t> (id)]);
        }
        // Let the loader bring in what the parts asked for.
        for (int pass = 0; pass < 200; ++pass)
        {
            bool more = false;
            int loaded = 0, pending = 0;
            content.loadStep (more, loaded, pending);
            if (! more && pass > 2)
                break;
        }
    }

    ~LoadedModel() override
    {
        for (auto& part : parts)
            part.reset();
    }

    MorrowElement& section (int s) { return *parts[static_cast<std::size_t> (s)]; }
    MorrowElement& effect (int e) { return *parts[static_cast<std::size_t> (sectionCount + e)]; }

    MorrowContent& content = GeneratedContent::get().content();
    PatchImage image = makeModelPatch (GetParam());
    PartsEngine engine;
    MorrowSharedState shared;
    std::array<std::unique_ptr<MorrowElement>, sectionCount + effectSectionCount> parts;
};
} // namespace

TEST_P (LoadedModel, SectionsAreSamplePartsBoundToTheirZoneLists)
{
    for (int s = 0; s < sectionCount; ++s)
    {
        auto& part = section (s);
        EXPECT_EQ (part.kind(), MorrowElement::sampleKind);
        EXPECT_EQ (part.settings().get (PartInt::muted), 0);
        EXPECT_EQ (part.sampleReference(), sectionSampleBank * 256 + sectionItem (s, GetParam()))
            << "bank, item, part A";
        ASSERT_NE (part.sampleHandle(), nullptr);
        const ContentBlock* zoneList = part.sampleHandle()->load();
        ASSERT_NE (zoneList, nullptr) << "the loader delivered the zone list";
        EXPECT_TRUE (isValidZoneList (*zoneList, content.getBank (sectionSampleBank, contentKindSample)->sampleCount()));
        // Every zone's sample was loaded with its list.
        for (int key = 0; key < 128; key += 7)
        {
            const auto* zone = content.findZone (sectionSampleBank, 0, key, 100, zoneList);
            ASSERT_NE (zone, nullptr);
            EXPECT_NE (content.getSampleData (contentKindSample, sectionSampleBank, zone->sampleIndex), nullptr) << key;
        }
    }
}

TEST_P (LoadedModel, EffectSectionsHoldTheirEffectsInChainOrder)
{
    constexpr int ids[] = { 21, 106, 81, 17, 18 };
    for (int e = 0; e < effectSectionCount; ++e)
    {
        EXPECT_EQ (effect (e).kind(), MorrowElement::effectKind);
        EXPECT_EQ (effect (e).effectId(), ids[e]);
        EXPECT_NE (effect (e).insertEffect(), nullptr);
    }
}

TEST_P (LoadedModel, SplitDualKnobMovesTheKeyboardHalves)
{
    // The engine hands the Split/Dual value to knob 1 of every part whose first source is assignable 1.
    for (int s = 0; s < sectionCount; ++s)
    {
        auto& part = section (s);
        const bool bass = sectionVoicings()[static_cast<std::size_t> (s)].bass;
        EXPECT_EQ (static_cast<int> (image.parts[static_cast<std::size_t> (s)].parameters[145] * 7.9f), 1);

        part.setParameter (PartParameterId::knob1, 0.0f); // Split
        EXPECT_EQ (part.keyRangeGain (splitNote - 1), bass ? 10000 : 0) << s;
        EXPECT_EQ (part.keyRangeGain (splitNote), bass ? 0 : 10000) << s;
        EXPECT_EQ (part.keyRangeGain (bass ? 0 : 127), 10000) << s;
        EXPECT_EQ (part.keyRangeGain (bass ? 127 : 0), 0) << s;

        part.setParameter (PartParameterId::knob1, 1.0f); // Dual
        for (const int key : { 0, splitNote - 1, splitNote, 127 })
            EXPECT_EQ (part.keyRangeGain (key), 10000) << s << " key " << key;

        part.setParameter (PartParameterId::knob1, 0.0f);
        EXPECT_EQ (part.keyRangeGain (bass ? 127 : 0), 0) << "back to Split";
    }
}

TEST_P (LoadedModel, VolumeKnobsScaleTheirHalvesOnly)
{
    for (int s = 0; s < sectionCount; ++s)
    {
        auto& part = section (s);
        const bool bass = sectionVoicings()[static_cast<std::size_t> (s)].bass;
        EXPECT_EQ (static_cast<int> (image.parts[static_cast<std::size_t> (s)].parameters[146] * 7.9f), bass ? 3 : 2)
            << "Volume Bass is assignable 3, Volume Upper assignable 2";

        const float full = part.settings().get (PartFloat::level);
        EXPECT_NEAR (full, 2.0f * 0.7062688f * 0.7062688f, 1e-5f);

        // The knob leaves the level alone and scales the amplitude through two slots, each by the knob value
        // (1 + o with o = (second source x depth + amount) x source, both sources the constant 1): with the
        // section at full volume the level follows the knob squared, as a bend of the full level did, and a
        // quieter section keeps its own volume under it.
        for (const float knob : { 1.0f, 0.5f, 0.25f, 0.0f })
        {
            part.setParameter (PartParameterId::knob2, knob);
            EXPECT_FLOAT_EQ (part.settings().get (PartFloat::level), full) << s << " knob " << knob;
            float amplitude = 1.0f;
            for (const int slot : { 1, 3 })
            {
                const auto settings = part.modSlotSettings (slot);
                EXPECT_EQ (settings.source, 1) << "Constant";
                EXPECT_EQ (settings.modifier, 1) << "Constant";
                EXPECT_EQ (settings.destination, 5) << "Amp";
                const auto compiled = part.modSlotCompiled (slot);
                EXPECT_EQ (compiled.kind, 99) << "the amplitude kind";
                amplitude *= 1.0f + (compiled.depthFactor + compiled.amount);
            }
            EXPECT_NEAR (amplitude, knob * knob, 1e-6f) << s << " knob " << knob;
        }
        part.setParameter (PartParameterId::knob2, 1.0f);
    }
}

TEST_P (LoadedModel, VibratoSlotsCompileToLfo1TimesControllerOnPitch)
{
    for (int s = 0; s < sectionCount; ++s)
    {
        auto& part = section (s);
        EXPECT_EQ (part.modSlotCount(), 4); // the vibrato's slots 0 and 2, the volume knob's 1 and 3
        struct Slot
        {
            int index;
            int modifier;
        };
        for (const auto slot : { Slot { 0, 6 }, Slot { 2, 7 } })
        {
            const auto settings = part.modSlotSettings (slot.index);
            EXPECT_EQ (settings.source, 23);
            EXPECT_EQ (settings.modifier, slot.modifier);
            EXPECT_EQ (settings.destination, 1);
            EXPECT_FLOAT_EQ (settings.depth, 0.0f);

            // "MW Vibrato" at its default opens the depth to 0.575: out = wheel x depth x LFO, in octaves.
            part.setParameter (176 + 5 * slot.index, 0.575f);
            const auto compiled = part.modSlotCompiled (slot.index);
            EXPECT_EQ (compiled.kind, 0);
            EXPECT_FLOAT_EQ (compiled.amount, 0.0f);
            EXPECT_NEAR (compiled.depthFactor, 4.0f * 0.075f * 0.075f * 0.6931471f, 1e-6f);
        }
    }
}

TEST_P (LoadedModel, SectionsPlayInTheirOctaves)
{
    constexpr int octaves[] = { 0, 1, 0, 0, -1, 0 };
    for (int s = 0; s < sectionCount; ++s)
        EXPECT_EQ (section (s).settings().get (PartInt::octaveSemitones), 12 * octaves[s]) << s;
}

INSTANTIATE_TEST_SUITE_P (BothModels, LoadedModel, ::testing::Values (Model::ensemble, Model::single),
                          [] (const auto& testCase)
                          { return testCase.param == Model::ensemble ? std::string ("EN00") : std::string ("EN01"); });
