// The engine loads the model patches from the generated archive the way the instrument does (by name,
// with its own program type 102) and ends up with the layout the instrument looks for.
#include "content/generator/EngineDefaults.h"
#include "engine/core/GlobalParameterTables.h"
#include "engine/core/Morrow.h"
#include "engine/parts/MorrowElement.h"
#include "tests/content/GeneratedContent.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace vantor::test;

namespace
{
struct ModelInEngine : ::testing::TestWithParam<Model>
{
    ModelInEngine()
    {
        content.loadArchive (GeneratedContent::get().path(), false);
        content.prepareBuses (48000.0, 256);
        engine = std::make_unique<Morrow> (&content, 1, 0, nullptr, nullptr);
        engine->setSampleRate (48000.0f, 256);
        engine->setOverrideProgramType (102);
    }

    // The instrument finds a model by its item name among the patch banks.
    int loadModel (const char* name)
    {
        for (int item = 0; item < 128; ++item)
        {
            char itemName[64];
            content.getItemName (contentKindPatch, modelPatchBank, item, itemName);
            if (std::strcmp (itemName, name) != 0)
                continue;
            const auto block = content.extractItem (contentKindPatch, modelPatchBank, item);
            if (block == nullptr)
                return 0;
            const MorrowPatchImage image (block->data(), block->size());
            return engine->loadPatch (&image, false);
        }
        return 0;
    }

    const char* modelName() const { return GetParam() == Model::ensemble ? "EN00" : "EN01"; }

    MorrowContent content;
    std::unique_ptr<Morrow> engine;
};
} // namespace

TEST (ModelGlobals, StartFromTheEnginesDefaults)
{
    const auto& defaults = engineGlobalDefaults();
    for (int id = 0; id < 256; ++id)
        EXPECT_FLOAT_EQ (defaults[static_cast<std::size_t> (id)], id < 252 ? global_parameters::defaultValue (id) : 0.0f)
            << "global " << id;
}

TEST_P (ModelInEngine, LoadsAsTheInstrumentsProgramType)
{
    ASSERT_EQ (loadModel (modelName()) & 1, 1);
    EXPECT_EQ (engine->rebuildStatus().lastPatchStatus(), PatchImageStatus::ok);
    EXPECT_EQ (MorrowProbe (*engine).programType(), 102);
    EXPECT_EQ (MorrowProbe (*engine).partsInUse(), 11);

    char text[64];
    engine->patchTexts().get (0, text, sizeof (text));
    EXPECT_STREQ (text, modelName());
    struct Label
    {
        int id;
        const char* name;
    };
    for (const auto label : { Label { 14, "Split/Dual" }, Label { 15, "Volume Upper" }, Label { 103, "Volume Bass" } })
    {
        engine->patchTexts().assignableName (label.id, text, sizeof (text));
        EXPECT_STREQ (text, label.name);
    }
}

TEST_P (ModelInEngine, InstrumentFindsItsSectionsAndEffects)
{
    ASSERT_EQ (loadModel (modelName()) & 1, 1);
    // Sections: the last sounding sample part is Cello, counting back Contra Bass, Horn, Trumpet, Violin,
    // Viola.
    EXPECT_EQ (engine->partFinder().findLast (MorrowElement::sampleKind, 0, false), 6);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ (engine->partFinder().findFromEnd (MorrowElement::sampleKind, n, false), 6 - n);
    EXPECT_EQ (engine->partFinder().findFromEnd (MorrowElement::sampleKind, 6, false), -1);

    // Effects, muted ones included.
    EXPECT_EQ (engine->partFinder().findFirst (MorrowElement::effectKind, 21, true), 7);
    EXPECT_EQ (engine->partFinder().findFirst (MorrowElement::effectKind, 106, true), 8);
    EXPECT_EQ (engine->partFinder().findLast (MorrowElement::effectKind, 81, true), 9);
    EXPECT_EQ (engine->partFinder().findFirst (MorrowElement::effectKind, 17, true), 10);
    EXPECT_EQ (engine->partFinder().findFirst (MorrowElement::effectKind, 18, true), 11);

    // Parts beyond the patch are muted.
    for (int p = 12; p <= 64; ++p)
        EXPECT_GT (engine->getParameter (p, PartParameterId::mute), 0.5f) << p;
}

TEST_P (ModelInEngine, SoundsAtTheMasterLevelItsGlobalsSet)
{
    ASSERT_EQ (loadModel (modelName()) & 1, 1);
    // The instrument's level scale is the patch's global 59; the master gain is 4 x g59^2 x g67^2.
    const float level = engine->getParameter (GlobalParameterId::masterLevel),
                volume = engine->getParameter (GlobalParameterId::volume);
    EXPECT_GT (level, 0.0f);
    EXPECT_GT (volume, 0.0f);
    EXPECT_NEAR (MorrowProbe (*engine).masterLevelTarget(), 4.0f * level * level * volume * volume, 1e-5f);
    EXPECT_GT (MorrowProbe (*engine).masterLevelTarget(), 0.25f);
    EXPECT_EQ (MorrowProbe (*engine).transpose(), 0);
}

TEST_P (ModelInEngine, StartsInSplitMode)
{
    ASSERT_EQ (loadModel (modelName()) & 1, 1);
    // The patch re-applies the assignables once its parts exist: every section's knob 1 reads "Split".
    for (int s = 0; s < sectionCount; ++s)
    {
        const bool bass = sectionVoicings()[static_cast<std::size_t> (s)].bass;
        EXPECT_EQ (engine->element (s).keyRangeGain (splitNote - 1), bass ? 10000 : 0) << s;
        EXPECT_EQ (engine->element (s).keyRangeGain (splitNote), bass ? 0 : 10000) << s;
    }
    // Dual: the engine hands global 14 to the sections' knobs.
    engine->setParameter (GlobalParameterId::assignable1, 1.0f);
    for (int s = 0; s < sectionCount; ++s)
        for (const int key : { 0, splitNote - 1, splitNote, 127 })
            EXPECT_EQ (engine->element (s).keyRangeGain (key), 10000) << s << " key " << key;
}

INSTANTIATE_TEST_SUITE_P (BothModels, ModelInEngine, ::testing::Values (Model::ensemble, Model::single),
                          [] (const auto& testCase)
                          { return testCase.param == Model::ensemble ? std::string ("EN00") : std::string ("EN01"); });
