#include "engine/core/Morrow.h"
#include "shell/MorrowEngineBridge.h"
#include "shell/MorrowVantor.h"
#include "shell/ResidentEngines.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "tests/support/TempFolder.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

using vantor::harness::PatchImageBuilder;

namespace
{
std::vector<std::uint8_t> namedPatch (const std::string& name, float volume)
{
    PatchImageBuilder patch;
    patch.name (name).global (GlobalParameterId::volume, volume);
    const int part = patch.addPart ("Effect");
    patch.part (part, PartParameterId::mute, 0.0f);
    return patch.build (true);
}

struct BridgeFixture : ::testing::Test
{
    BridgeFixture()
    {
        PatchImageBuilder broken;
        broken.version (230000000);
        const auto archive = vantor::harness::makeEngineArchive (
            { namedPatch ("Alpha", 0.25f), namedPatch ("Beta", 0.75f), broken.build() });
        const auto file = folder.file ("Engine.big");
        archive.writeTo (file.getFullPathName().toStdString());
        loaded = bridge.loadArchive (file);
    }

    vantor::test::TempFolder folder;
    MorrowEngineBridge bridge;
    bool loaded = false;
};
} // namespace

TEST_F (BridgeFixture, IndexesTheArchivesPatches)
{
    ASSERT_TRUE (loaded);
    EXPECT_EQ (bridge.getPatchCount(), 3);
    EXPECT_EQ (bridge.findPatch ("P1"), (std::pair<int, int> { 0, 1 }));
    EXPECT_EQ (bridge.findPatch ("Gamma"), (std::pair<int, int> { -1, -1 }));
}

TEST_F (BridgeFixture, LoadsPatchesByName)
{
    // The harness names the archive's patches P0, P1, ...
    EXPECT_TRUE (bridge.loadPatchByName ("P1"));
    EXPECT_FLOAT_EQ (bridge.getParameter (0, toInt (GlobalParameterId::volume)), 0.75f);
    EXPECT_EQ (bridge.getCurrentPatchName(), "P1");
    EXPECT_FALSE (bridge.loadPatchByName ("P1")); // already loaded
    EXPECT_FALSE (bridge.loadPatchByName ("Gamma")); // not in the archive

    // A refused image reports failure and leaves the patch as it was.
    EXPECT_FALSE (bridge.loadPatchByName ("P2"));
    EXPECT_EQ (bridge.getEngine().rebuildStatus().lastPatchStatus(), PatchImageStatus::unsupportedVersion);
    EXPECT_FLOAT_EQ (bridge.getParameter (0, toInt (GlobalParameterId::volume)), 0.75f);
    EXPECT_EQ (bridge.getCurrentPatchName(), "P1");

    EXPECT_TRUE (bridge.loadPatchByName ("P0"));
    EXPECT_FLOAT_EQ (bridge.getParameter (0, toInt (GlobalParameterId::volume)), 0.25f);
    EXPECT_EQ (bridge.findFirstPart (0, 128, true), -1);
}

TEST_F (BridgeFixture, ParametersTextsAndControls)
{
    bridge.setParameter (0, toInt (GlobalParameterId::transpose), 1.0f);
    EXPECT_EQ (bridge.getParameterText (0, toInt (GlobalParameterId::transpose), -1.0f), "+36");
    EXPECT_EQ (bridge.getParameterText (0, toInt (GlobalParameterId::lfo1Phase), 0.95f), "Random");
    EXPECT_EQ (bridge.getControlText (256, 0.5f), "-");
    bridge.setOverrideProgramType (102);
    bridge.setParameter (0, toInt (GlobalParameterId::programType), 15.5f / 20.9f);
    EXPECT_EQ (MorrowProbe (bridge.getEngine()).programType(), 102);
    bridge.onTimer();
}

TEST_F (BridgeFixture, TheInstrumentDrivesEveryResidentEngine)
{
    ResidentEngines engines (nullptr);
    ASSERT_TRUE (engines.loadArchive (folder.file ("Engine.big")));
    EXPECT_GT (engines.getPatchCount(), 0);

    // Patches become resident one engine each; the same one asked again answers its slot, a third is refused.
    // (The harness names the archive's patches P0, P1, ...; P2 is an image the engine refuses.)
    EXPECT_EQ (engines.makePatchResident ("Gamma"), -1);
    EXPECT_EQ (engines.makePatchResident ("P2"), -1);
    EXPECT_EQ (engines.makePatchResident ("P0"), 0);
    EXPECT_EQ (engines.makePatchResident ("P1"), 1);
    EXPECT_EQ (engines.makePatchResident ("P0"), 0);
    EXPECT_EQ (engines.makePatchResident ("P2"), -1);
    EXPECT_FLOAT_EQ (engines.slot (0).getParameter (0, toInt (GlobalParameterId::volume)), 0.25f);
    EXPECT_FLOAT_EQ (engines.slot (1).getParameter (0, toInt (GlobalParameterId::volume)), 0.75f);

    // Values reach the engine chosen to sound; the other keeps the ones it had (it rings out with them).
    const auto transpose = toInt (GlobalParameterId::transpose);
    engines.chooseSoundingSlot (1);
    engines.setParameter (0, transpose, 1.0f);
    EXPECT_EQ (engines.slot (1).getParameterText (0, transpose, -1.0f), "+36");
    EXPECT_EQ (engines.slot (0).getParameterText (0, transpose, -1.0f), "+0");
    EXPECT_EQ (engines.getParameterText (0, transpose, -1.0f), "+36"); // texts come from the chosen engine
    engines.chooseSoundingSlot (7); // no such slot: the choice stays
    EXPECT_EQ (engines.chosenSlot(), 1);
}
