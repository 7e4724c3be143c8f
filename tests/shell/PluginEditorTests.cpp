#include "shell/SettingsFile.h"
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace
{
// The shipped page, copied where the instance looks for its skin, and a user folder of the test's own
// (the settings file lives below it).
struct PluginEditor : ::testing::Test
{
    TempFolder user;
    ScopedEnvironmentVariable home { "HOME", user.path().getFullPathName().toStdString() };

    static void SetUpTestSuite()
    {
        const juce::File shipped (VANTOR_SKIN_FOLDER);
        const auto skin =
            harness::InstrumentHarness::homeFolder().getChildFile ("Plugin Skins").getChildFile (shipped.getFileName());
        if (! skin.getChildFile ("GUI-Popout.json").existsAsFile())
        {
            ASSERT_TRUE (shipped.copyDirectoryTo (skin));
        }
    }
};
} // namespace

TEST_F (PluginEditor, FoundPageGivesAnEditorAtTheStoredScale)
{
    harness::InstrumentHarness h;
    auto& p = h.processor();
    ASSERT_TRUE (p.hasEditor());
    ASSERT_FALSE (p.getPageDescription().isEmpty()) << p.getPageDescription().loadError;
    EXPECT_EQ (p.getPageScale(), 1.0f);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1280);
        EXPECT_EQ (editor->getHeight(), 663);
        dynamic_cast<AudioProcessorEditorSynthWrappers&> (*editor).setScale (0.5f);
        p.editorBeingDeleted (editor.get());
    }

    EXPECT_EQ (p.getSettings().getUserSettings()->getDoubleValue (SettingsKeys::guiScale), 0.5);

    // A stored scale no menu offers is read as the nearest one.
    p.getSettings().getUserSettings()->setValue (SettingsKeys::guiScale, 1.0e6);
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 2560);
    EXPECT_EQ (editor->getHeight(), 1291);
    p.editorBeingDeleted (editor.get());
}

TEST_F (PluginEditor, WithoutAFeedTheFirstEditorStartsNoCheck)
{
    harness::InstrumentHarness h;
    auto& p = h.processor();
    auto& checker = p.getUpdateChecker();

    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (checker.getCheckRequests(), 1);
    EXPECT_FALSE (checker.isCheckRunning()) << "no feed configured: no network";
    p.editorBeingDeleted (editor.get());
    editor.reset();

    editor.reset (p.createEditor());
    EXPECT_EQ (checker.getCheckRequests(), 1) << "only the first editor asks";
    p.editorBeingDeleted (editor.get());
}

TEST_F (PluginEditor, OffersOfTheCheckerReachTheOpenEditor)
{
    harness::InstrumentHarness h;
    auto& p = h.processor();
    std::unique_ptr<juce::AudioProcessorEditor> created (p.createEditor());
    auto& editor = dynamic_cast<AudioProcessorEditorSynthWrappers&> (*created);
    EXPECT_FALSE (editor.updateInfo.get().has_value());

    CheckForUpdates::UpdateInfo offer;
    offer.version = offer.shortVersion = "1.2.0";
    p.getUpdateChecker().onUpdateAvailable (offer);
    ASSERT_TRUE (editor.updateInfo.get().has_value());
    EXPECT_EQ (editor.updateInfo.get()->version, "1.2.0");

    p.getUpdateChecker().clearUpdateInfo();
    EXPECT_FALSE (editor.updateInfo.get().has_value());
    p.editorBeingDeleted (created.get());
}
