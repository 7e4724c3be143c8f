/*
 * Opens the plug-in's editor on a processor from InstrumentHarness and checks what passes between
 * the two: the stored page scale, update offers and the choice of presets. A scale set in the
 * editor lands in the processor's settings, where the next editor finds it; the processor's update
 * checker passes its offers to the open editor; the preset bar changes the processor's program.
 * Each test calls editorBeingDeleted while the editor still exists, and declares the harness first
 * so that it outlives the editor.
 */
#include "shell/PluginFactory.h"
#include "shell/PluginStateFile.h"
#include "shell/SettingsFile.h"
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"
#include "tools/factory-presets/FactoryPresetTable.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/widgets/PluginPresetComponent.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vantor;
using namespace vantor::test;

namespace
{
// The shipped page, copied where the instance looks for its skin, and a user folder of the test's own
// (the settings file lives below it).
struct PluginEditor : ::testing::Test
{
    // Declared before the variable below, whose value is taken from this folder's path.
    TempFolder user;
    ScopedEnvironmentVariable home { "HOME", user.path().getFullPathName().toStdString() };

    // Runs once, before the first test of the suite. The page is copied only if its description
    // file is not there yet, so a copy already in place is kept as it is.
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

    // Read after the editor is gone, which shows that the scale outlives it in the settings.
    EXPECT_EQ (p.getSettings().getUserSettings()->getDoubleValue (SettingsKeys::guiScale), 0.5);

    // A stored scale no menu offers is read as the nearest one.
    p.getSettings().getUserSettings()->setValue (SettingsKeys::guiScale, 1.0e6);
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    // The width is twice the 1280 of scale 1, but the height is not twice 663: the sizes fit a
    // page of 628 that scales plus 35 that do not, as 628 + 35 = 663 and 2 * 628 + 35 = 1291.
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
    // The request is counted even though no check starts, so the count shows who asked without
    // needing a network.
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

    // The offer is handed to the checker's callback directly, which takes the place of a real
    // check.
    CheckForUpdates::UpdateInfo offer;
    offer.version = offer.shortVersion = "1.2.0";
    p.getUpdateChecker().onUpdateAvailable (offer);
    ASSERT_TRUE (editor.updateInfo.get().has_value());
    EXPECT_EQ (editor.updateInfo.get()->version, "1.2.0");

    p.getUpdateChecker().clearUpdateInfo();
    EXPECT_FALSE (editor.updateInfo.get().has_value());
    p.editorBeingDeleted (created.get());
}

namespace
{
// The factory presets the build lays into the bundle, as an instance's only presets.
struct ShippedFactoryPresets final : PresetFolderSource
{
    juce::File getFactoryPresetFolder() const override { return juce::File (VANTOR_FACTORY_PRESET_FOLDER); }
    // Without user folders the program list holds the factory set alone, so program numbers match
    // the indexes of the preset table.
    juce::Array<juce::File> getUserPresetFolders (int) const override { return {}; }
};

// Searches depth first and returns the first match below the parent, or null; the parent itself is
// not tested. The component still belongs to its tree, so the pointer is good only as long as the
// editor.
template <typename Wanted>
Wanted* findComponent (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*> (child))
            return wanted;
        if (auto* inside = findComponent<Wanted> (*child))
            return inside;
    }
    return nullptr;
}

juce::String textOf (std::string_view text)
{
    // A string_view need not end in a zero, so its length is passed along.
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}
} // namespace

// The preset bar shows the factory set in its groups and subgroups, and choosing an entry there loads
// that preset: the program changes, the instrument holds the preset file's values and the bar shows the
// preset's name.
TEST_F (PluginEditor, PresetBarOffersTheFactorySetInItsGroupsAndLoadsEachPreset)
{
    // Static, so that the lambda below can use it without a capture and it outlives the processor
    // that is given its address.
    static const ShippedFactoryPresets folders;
    harness::InstrumentHarness::Settings settings;
    settings.factory = [] (const MorrowDSP::Services& services, ConstructorTaskList& tasks)
    {
        auto withPresets = services;
        withPresets.presetFolders = &folders;
        return std::make_unique<VantorProcessor> (true, makeVantorIdentity(), withPresets, tasks);
    };
    harness::InstrumentHarness h (settings);
    auto& p = h.processor();
    const auto presets = factoryPresets();
    ASSERT_EQ (p.getNumPrograms(), (int) presets.size());

    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    auto* bar = findComponent<PluginPresetComponent> (*editor);
    ASSERT_NE (bar, nullptr);
    auto& box = bar->getComboBox();
    EXPECT_EQ (box.getNumItems(), (int) presets.size());
    // Combo box ids start at 1, because 0 means that nothing is selected; the id is therefore the
    // program index plus 1.
    EXPECT_EQ (box.getSelectedId(), 1);

    // The top level holds one sub-menu per group, in the order the groups first appear in the set; each
    // holds one sub-menu per subgroup.
    juce::StringArray groups, shown;
    for (const auto& preset : presets)
    {
        juce::StringArray pieces;
        // File names are split at the hyphens: for "A-B-C-D" the group is B, and the bar later
        // shows D, the part after the last hyphen.
        pieces.addTokens (textOf (preset.fileName), "-", {});
        groups.addIfNotAlreadyThere (pieces[1]);
    }
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.subMenu != nullptr) << item.text;
        shown.add (item.text);
        // A failed EXPECT does not stop the test, so a missing sub-menu must be skipped before it
        // is dereferenced below.
        if (item.subMenu == nullptr)
            continue;
        for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
        {
            EXPECT_TRUE (sub.getItem().subMenu != nullptr) << item.text << " / " << sub.getItem().text;
        }
    }
    EXPECT_EQ (shown, groups);

    const auto choose = [&] (int index)
    {
        const auto& preset = presets[(size_t) index];
        SCOPED_TRACE (textOf (preset.fileName).toStdString());
        // The synchronous notification runs the program change before this call returns, so the
        // checks below can follow at once.
        box.setSelectedId (index + 1, juce::sendNotificationSync);
        EXPECT_EQ (p.getCurrentProgram(), index);
        EXPECT_EQ (box.getSelectedId(), index + 1);
        EXPECT_EQ (box.getText(), textOf (preset.fileName).fromLastOccurrenceOf ("-", false, false));

        // The instrument holds the preset file's values (its patch body), and each value the preset sets.
        PluginStateFile file;
        ASSERT_TRUE (readPluginStateFile (
            file, juce::File (VANTOR_FACTORY_PRESET_FOLDER).getChildFile (textOf (preset.fileName) + ".mrl"), true));
        juce::MemoryBlock state;
        p.getStateInformation (state);
        // Sizes must agree before the bytes are compared. The comparison starts at byte 8 of both
        // blocks.
        ASSERT_EQ (state.getSize(), file.state.getSize());
        EXPECT_EQ (std::memcmp (state.begin() + 8, file.state.begin() + 8, state.getSize() - 8), 0);

        const auto& parameters = p.getParameters();
        for (const auto& setting : preset.settings)
            for (auto* parameter : parameters)
                if (parameter->getName (1024) == textOf (setting.parameter))
                {
                    EXPECT_NEAR (parameter->getValue(), setting.value, 1.0e-6f) << parameter->getName (1024);
                }
    };
    // Preset 0 is already selected when the editor opens, and choosing the current id again would
    // notify nobody. It is chosen last, when it is a real change.
    for (int i = 1; i < (int) presets.size(); ++i)
        choose (i);
    choose (0);

    p.editorBeingDeleted (editor.get());
}
