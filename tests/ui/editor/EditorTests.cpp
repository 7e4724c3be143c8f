/*
 * Opens the plug-in editor against a fake processor and a fake environment and checks what a user
 * would meet: window sizes, menus, the preset bar, and the about and update windows. The fixture
 * owns the processor, the page description and a log; an editor from open() reads its settings
 * from that log and writes its requests back to it, so a test sets the log first, acts on the
 * editor and then reads the log. Programs the editor would start are recorded in a list instead.
 * Clicks sent with triggerClick arrive as messages, so those tests pump the message loop before
 * they look at the result.
 */
#include "tests/support/MessagePump.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/pages/HostilePages.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/editor/EditorScale.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/pages/PageBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantor::test;

namespace
{
// A processor with a list of programs and nothing else.
class ProgramsProcessor : public juce::AudioProcessor
{
public:
    // Tests change these two directly. The combo box does not follow by itself: after a change of
    // the count, refillPresetBox has to be called.
    int programs = 3;
    int current = 0;

    const juce::String getName() const override { return "Vantor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return programs; }
    int getCurrentProgram() override { return current; }
    void setCurrentProgram (int index) override { current = index; }
    const juce::String getProgramName (int index) override { return "Preset " + juce::String (index + 1); }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Records what the editor asks of its instance.
struct EnvironmentLog
{
    double storedScale = 1.0;
    int scaleWrites = 0;
    juce::String userGuide;
    // The host of this address decides which download links the editor opens: a link on the same
    // host is launched, one on another host is not.
    juce::String feed = "https://updates.example.org";
    int remindLaterCalls = 0, clearCalls = 0, rescans = 0;
    // Set to false, this makes the file of every preset look deleted, while the processor still
    // lists its programs.
    bool presetFilesExist = true;
    std::vector<juce::File> saved;
};

// Holds a reference to the fixture's log, not a copy, so what an editor did can still be read
// after it is gone. The log must outlive each editor built on it.
class FakeEnvironment : public EditorEnvironment
{
public:
    explicit FakeEnvironment (EnvironmentLog& l) : log (l) {}

    double readGuiScale() override { return log.storedScale; }
    void writeGuiScale (double f) override
    {
        log.storedScale = f;
        ++log.scaleWrites;
    }
    juce::String getUserGuideBaseAddress() override { return log.userGuide; }
    juce::String getUpdateFeedBaseAddress() override { return log.feed; }
    void clearUpdateInfo() override { ++log.clearCalls; }
    // The counter is raised before the comparison, so the answer is true from the first call on.
    bool remindLater() override { return ++log.remindLaterCalls > 0; }
    bool hasPresetList() override { return true; }
    bool presetFileExists (int) override { return log.presetFilesExist; }
    void rescanPresets() override { ++log.rescans; }
    void setCurrentPresetName (const juce::String&) override {}
    juce::File getPresetFolder() override { return {}; }
    std::optional<juce::String> loadPresetFile (const juce::File&) override { return std::nullopt; }
    std::optional<juce::String> savePresetFile (const juce::File& file) override
    {
        log.saved.push_back (file);
        return std::nullopt;
    }
    PerThreadQueues* getQueues() override { return nullptr; }

private:
    EnvironmentLog& log;
};

// Keeps a picture of the editor beside the test's working folder, for a person to look at.
void writeArtefact (const juce::String& name, const juce::Image& image)
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("artefacts");
    folder.createDirectory();
    juce::FileOutputStream out (folder.getChildFile (name));
    // A FileOutputStream on an existing file starts at its end. Going back to the start and
    // truncating replaces the picture of an earlier run; otherwise the new one would be appended
    // to it.
    out.setPosition (0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// recordLaunch is a free function with no object to write to, so its list lives at namespace scope
// and is shared by all tests here. open() empties it.
std::vector<std::vector<std::string>> launched;
bool recordLaunch (const std::vector<std::string>& arguments)
{
    launched.push_back (arguments);
    // Reports a successful start, though no program runs.
    return true;
}

struct MenuEntry
{
    juce::String text;
    bool enabled, ticked;
};

// Copies the entries of one level; the iterator does not descend into submenus unless told to, and
// subMenuOf fetches those.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        entries.push_back ({ it.getItem().text, it.getItem().isEnabled, it.getItem().isTicked });
    return entries;
}

// The submenu belongs to the menu passed in, so the pointer is good only as long as that menu
// lives. Null means no entry has this text, or the entry has no submenu.
const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().subMenu.get();
    return nullptr;
}

struct Editor : ::testing::Test
{
    // Declared first, so JUCE is running before the other members are built and shuts down after
    // they are destroyed.
    juce::ScopedJuceInitialiser_GUI gui;
    ProgramsProcessor processor;
    EnvironmentLog log;
    PageDescription description = buildPageDescription (juce::File (VANTOR_SKIN_FOLDER).getChildFile ("GUI-Popout.json"),
                                                        1.0f);

    // Builds an editor from the present state of description and log, so both must be set before
    // the call. The program starter is replaced before a test can click anything. The launch list
    // starts empty for each editor, but the counters in the log run on across several calls.
    std::unique_ptr<AudioProcessorEditorSynthWrappers> open (float pageFileScale = 1.0f)
    {
        auto editor = std::make_unique<AudioProcessorEditorSynthWrappers> (
            processor, description, std::make_unique<FakeEnvironment> (log), pageFileScale);
        editor->programStarter = &recordLaunch;
        launched.clear();
        return editor;
    }
};
} // namespace

TEST_F (Editor, ShippedPageAtEveryMenuScaleWithItsTopBar)
{
    ASSERT_NE (description.getPageData(), nullptr) << description.loadError;

    struct Case
    {
        double stored;
        int width, height;
    };

    // The page is 1280 by 628 and the top bar adds 35 pixels that do not scale. At 0.5 the height
    // is 314 + 35 = 349, at 2.0 it is 1256 + 35 = 1291.
    for (const auto c : { Case { 1.0, 1280, 663 }, Case { 0.5, 640, 349 }, Case { 2.0, 2560, 1291 } })
    {
        log.storedScale = c.stored;
        const auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ (editor->getHeight(), c.height) << c.stored;
        EXPECT_EQ (editor->getMainMenuButton().getBounds(), juce::Rectangle<int> (6, 6, 23, 23));
        // The bar keeps its width of 300 and is centred, but starts no further left than 35, which
        // keeps it clear of the menu button. A width of 640 gives (640 - 300) / 2 = 170.
        EXPECT_EQ (editor->getPresetBar().getBounds(),
                   juce::Rectangle<int> (std::max ((c.width - 300) / 2, 35), 3, 300, 30));
        EXPECT_EQ (editor->getPage()->getViewport().getBounds(), juce::Rectangle<int> (0, 35, c.width, c.height - 35));

        if (c.stored == 1.0)
        {
            EXPECT_EQ (editor->getPresetBar().getX(), 490);
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            // Both points lie in the top bar beside its controls: x = 100 falls between the menu
            // button and the preset bar, x = 1275 near the right edge.
            EXPECT_EQ (image.getPixelAt (100, 20).getARGB(), 0xff2d2f33u);
            EXPECT_EQ (image.getPixelAt (1275, 5).getARGB(), 0xff2d2f33u);

            writeArtefact ("editor-100.png", image);
        }
    }
}

TEST_F (Editor, ABrokenPageOpensAReadableEditorThatSaysWhy)
{
    using namespace vantor::test::hostile;
    TempFolder skin;

    struct Case
    {
        const char* what;
        juce::String text;
    };
    const std::vector<Case> cases {
        { "a file that is no JSON", "{ not json" },
        { "40,000 nested parentheses",
          PageJson::pageDataFileText (pageWith (relativeLayout (nestedParentheses (40000)))) },
        { "31 levels of two", PageJson::pageDataFileText (pageWith (doublingDefinitions (31))) },
        { "no tabs", PageJson::pageDataFileText (PageData()) },
    };

    for (const auto& c : cases)
    {
        // The same file is overwritten in each round, so the description has to be built again
        // before the editor is opened.
        const auto file = skin.file ("GUI-Popout.json");
        ASSERT_TRUE (file.replaceWithText (c.text));
        description = buildPageDescription (file, 1.0f);

        const auto editor = open();
        // With no page to measure, the window takes the fixed size of the message, plus the 35
        // pixels of the top bar.
        EXPECT_EQ (editor->getWidth(), GuiScriptablePage::messageWidth) << c.what;
        EXPECT_EQ (editor->getHeight(), GuiScriptablePage::messageHeight + 35) << c.what;
        EXPECT_TRUE (editor->getPage()->getShownMessage().startsWith ("The page could not be loaded:")) << c.what;
        EXPECT_TRUE (editor->getPage()->getShownMessage().contains (description.loadError)) << c.what;
    }
}

TEST_F (Editor, PageSizesAndScalesFromTheFileStayWithinAWindowsReach)
{
    using namespace vantor::test::hostile;
    TempFolder skin;

    // A 2^24 pixel page made a window of that size; a tab scale of 1e30 wrapped the editor's height.
    struct Case
    {
        const char* what;
        juce::Rectangle<int> size;
        float tabScale;
        int width, height;
    };
    // The window stops at 8192 in each direction, the top bar included. A huge tab scale is held
    // at 4, as 1280 * 4 = 5120 and 628 * 4 = 2512. A tiny one is held at 0.25, giving a height of
    // 157; the width would be 320, but the window is at least 400 wide. The empty tab meets the
    // same minimum and keeps only the bar's height.
    for (const auto& c : {
             Case { "a page of 2^24 pixels", { 0, 0, 16777216, 16777216 }, 1.0f, 8192, 8192 },
             Case { "a tab scale of 1e30", { 0, 0, 1280, 628 }, 1.0e30f, 5120, 2512 + 35 },
             Case { "a tab scale of 1e-30", { 0, 0, 1280, 628 }, 1.0e-30f, 400, 157 + 35 },
             Case { "an empty tab", { 0, 0, 10, 0 }, 1.0f, 400, 35 },
         })
    {
        const auto file = skin.file ("GUI-Popout.json");
        ASSERT_TRUE (
            file.replaceWithText (PageJson::pageDataFileText (pageWith ({ { "Main", {} } }, c.size, c.tabScale))));
        description = buildPageDescription (file, 1.0f);
        // Unlike a broken page, these load without an error; the limits apply to the size, not to
        // the loading.
        ASSERT_NE (description.getPageData(), nullptr) << description.loadError;

        const auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.width) << c.what;
        EXPECT_EQ (editor->getHeight(), c.height) << c.what;
    }
}

TEST_F (Editor, StoredScalesBecomeMenuScales)
{
    struct Case
    {
        double stored;
        float shown;
    };

    // Zero, negative numbers and NaN fall back to 1. Usable values go to the nearest menu scale:
    // 1.0e9 ends at the largest, 0.1 at the smallest, and 1.3 and 0.55, midway between two scales,
    // take the lower one.
    for (const auto c : { Case { 0.0, 1.0f }, Case { std::nan (""), 1.0f }, Case { -1.0, 1.0f }, Case { 1.0e9, 2.0f },
                          Case { 1.3, 1.2f }, Case { 0.55, 0.5f }, Case { 1.8, 1.8f }, Case { 0.1, 0.5f } })
        EXPECT_EQ (EditorScale::sanitise (c.stored), c.shown) << c.stored;

    // Infinity counts as unusable, not as very large: it opens at 1, where 1.0e9 would give 2.
    log.storedScale = std::numeric_limits<double>::infinity();
    EXPECT_EQ (open()->getGuiScale(), 1.0f);
}

TEST_F (Editor, MainMenuOffersScalePresetsGuideAndAbout)
{
    const auto editor = open();
    const auto menu = editor->buildMainMenu();
    const auto entries = entriesOf (menu);

    std::vector<juce::String> texts;
    for (const auto& e : entries)
        texts.push_back (e.text);
    EXPECT_EQ (texts, (std::vector<juce::String> { "Vantor", "Scale", "Load Preset...", "Save Preset...",
                                                   "Open User Guide...", "About..." }));
    // Entry 0 is the plug-in's name, shown as a heading that cannot be chosen. Entry 4 is the user
    // guide, disabled because the log's address is empty by default.
    EXPECT_FALSE (entries[0].enabled);
    EXPECT_FALSE (entries[4].enabled) << "no user guide configured";

    const auto* scales = subMenuOf (menu, "Scale");
    ASSERT_NE (scales, nullptr);
    std::vector<juce::String> scaleTexts, ticked;
    for (const auto& e : entriesOf (*scales))
    {
        scaleTexts.push_back (e.text);
        if (e.ticked)
            ticked.push_back (e.text);
    }
    EXPECT_EQ (scaleTexts, (std::vector<juce::String> { "50%", "60%", "70%", "80%", "90%", "100%", "120%", "140%",
                                                        "160%", "180%", "200%" }));
    EXPECT_EQ (ticked, std::vector<juce::String> { "100%" });

    // The ids follow the menu's order from zero: 50, 60, 70, 80, 90 and 100% are 0 to 5, so 6 is
    // 120%. The step from 100 to 120 makes this differ from counting in tens.
    editor->performMenuItem (AudioProcessorEditorSynthWrappers::firstScaleId + 6);
    EXPECT_EQ (editor->getGuiScale(), 1.2f);
    // The scale is a float widened to double when stored. The plain literal 1.2 is a different
    // double, and comparing with it would fail.
    EXPECT_EQ (log.storedScale, (double) 1.2f);
    EXPECT_EQ (log.scaleWrites, 2) << "once when opened, once for the choice";
    const auto* pageBefore = editor->getPage();
    editor->setScale (1.2f);
    EXPECT_EQ (log.scaleWrites, 2) << "the scale shown is not stored again";
    EXPECT_EQ (editor->getPage(), pageBefore) << "nor rebuilt";
    std::vector<juce::String> tickedNow;
    // The menu is a temporary that dies once the loop's range is evaluated. That is enough,
    // because entriesOf has copied the entries by then.
    for (const auto& e : entriesOf (*subMenuOf (editor->buildMainMenu(), "Scale")))
        if (e.ticked)
            tickedNow.push_back (e.text);
    EXPECT_EQ (tickedNow, std::vector<juce::String> { "120%" });
}

TEST_F (Editor, UserGuideOpensOnlyAConfiguredHttpsAddress)
{
    for (const auto* refused : { "", "http://guides.example.org", "file:///tmp", "javascript:alert(1)" })
    {
        log.userGuide = refused;
        const auto editor = open();
        EXPECT_EQ (editor->getUserGuideAddress(), "") << refused;
        // The item is performed directly, past its disabled state in the menu, so the refusal has
        // to come from the action itself.
        editor->performMenuItem (AudioProcessorEditorSynthWrappers::userGuideId);
        EXPECT_TRUE (launched.empty()) << refused;
    }

    // The base address ends in a slash, and the expected result shows that joining the path to it
    // does not double the slash.
    log.userGuide = "https://guides.example.org/";
    const auto editor = open();
    EXPECT_TRUE (entriesOf (editor->buildMainMenu())[4].enabled);
    editor->performMenuItem (AudioProcessorEditorSynthWrappers::userGuideId);
    ASSERT_EQ (launched.size(), 1u);
    EXPECT_EQ (launched[0],
               (std::vector<std::string> { "xdg-open", "https://guides.example.org/user-guides/vantor.pdf" }));
}

TEST_F (Editor, PresetBarStepsWithinTheList)
{
    const auto editor = open();
    auto& box = editor->getPresetBar().getComboBox();
    EXPECT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getText(), "Preset 1");

    // The bar's arrow buttons, as a click delivers them.
    auto& arrows = editor->getPresetBar().getUpDownButton();
    // Calling buttonClicked directly takes effect before it returns, so the checks below need no
    // pumping. triggerClick would only post a message.
    const auto previous = [&] { arrows.buttonClicked (&arrows.getPreviousButton()); };
    const auto next = [&] { arrows.buttonClicked (&arrows.getNextButton()); };

    previous();
    EXPECT_EQ (processor.current, 0) << "nothing before the first";
    next();
    EXPECT_EQ (processor.current, 1);
    EXPECT_EQ (box.getText(), "Preset 2");
    next();
    next();
    EXPECT_EQ (processor.current, 2) << "nothing past the last";
    EXPECT_EQ (box.getText(), "Preset 3");
    previous();
    EXPECT_EQ (processor.current, 1);

    // The program is still listed but its file is gone. Selecting it must leave the current
    // program alone, rescan the list and report the error.
    log.presetFilesExist = false;
    editor->selectPreset (0);
    EXPECT_EQ (processor.current, 1);
    EXPECT_EQ (log.rescans, 1);
    EXPECT_EQ (editor->getLastMessage(),
               std::make_pair (juce::String ("Load Error"), juce::String ("Preset file no longer exists.")));

    // With no programs the box has no items, so the same notice has to serve as the text for an
    // open list and for a closed box.
    processor.programs = 0;
    editor->refillPresetBox();
    EXPECT_EQ (box.getNumItems(), 0);
    EXPECT_EQ (box.getTextWhenNoChoicesAvailable(), "(no presets available)");
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (box.getTextWhenNothingSelected(), "(no presets available)") << "the closed box says so too";

    // The notice must go again once there are programs, or a box with nothing selected would still
    // claim that none exist.
    processor.programs = 3;
    editor->refillPresetBox();
    EXPECT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "");
}

TEST_F (Editor, SavedPresetsCarryTheirExtension)
{
    const auto editor = open();
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // The extension is added where it is missing and not doubled where it is present. Nothing
    // reaches the disk, since the fake environment just notes the file; each save is followed by
    // one rescan.
    editor->savePresetToFile (folder.getChildFile ("Warm Strings"));
    editor->savePresetToFile (folder.getChildFile ("Bright.mrl"));
    ASSERT_EQ (log.saved.size(), 2u);
    EXPECT_EQ (log.saved[0].getFileName(), "Warm Strings.mrl");
    EXPECT_EQ (log.saved[1].getFileName(), "Bright.mrl");
    EXPECT_EQ (log.rescans, 2);
}

TEST_F (Editor, AboutBoxShowsThePluginAndItsVersion)
{
    const auto editor = open();
    // The editor is put on the desktop as a real window before the about box is opened from it.
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->showAboutWindow();

    auto* about = editor->getAboutWindow();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getWidth(), 310);
    EXPECT_EQ (about->getHeight(), 320);
    EXPECT_EQ (about->getText(), "Plugin\nVantor\n\nVersion 1.1.0\n\nCopyright\n");
    EXPECT_EQ (about->getButton().getBounds(), juce::Rectangle<int> (30, 260, 250, 30));
    EXPECT_EQ (about->getButton().getButtonText(), "OK");
    EXPECT_TRUE (about->isOnDesktop());

    // Drawn in the editor's dark colours, its texts light on the dark ground.
    const auto image = about->createComponentSnapshot (about->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (150, 12).getARGB(), Palette::getColour (72).getARGB()) << "the editor's top bar grey";
    // Counts bright pixels in the text area instead of checking single ones, since the exact shape
    // of the letters depends on the font and its rendering. The area has 250 * 90 = 22500 pixels,
    // of which more than 100 must be light.
    int lightTextPixels = 0;
    for (int y = 30; y < 120; ++y)
        for (int x = 30; x < 280; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                ++lightTextPixels;
    EXPECT_GT (lightTextPixels, 100) << "the texts are light";
    writeArtefact ("about-box.png", image);

    // The click arrives as a message, so the box is still open when this call returns. Pumping
    // delivers it, and the wait ends once the box has left the desktop.
    about->getButton().triggerClick();
    pumpMessagesUntil ([&] { return ! about->isOnDesktop(); }, 2000);
    EXPECT_FALSE (about->isOnDesktop());
    editor->showAboutWindow();
    EXPECT_EQ (editor->getAboutWindow(), about) << "the box is kept for the next time";

    // The version appears when the program's path contains the plug-in's name and is empty when it
    // does not. A name with a colon gives an empty text even though the path contains it.
    EXPECT_EQ (standaloneVersionText ("/opt/Vantor.app/Contents/MacOS/host", "2.0", "Vantor"), "2.0");
    EXPECT_EQ (standaloneVersionText ("/usr/bin/somehost", "2.0", "Vantor"), "");
    EXPECT_EQ (standaloneVersionText ("/opt/Vant:or", "2.0", "Vant:or"), "");
}

TEST_F (Editor, UpdateOfferOpensOnceShownAndRemindsLater)
{
    const auto editor = open();
    CheckForUpdates::UpdateInfo offer;
    offer.shortVersion = "1.2";
    offer.downloadUrl = "https://elsewhere.example.net/get";
    // The offer is kept while the editor is hidden: the window found further down comes from this
    // same call.
    editor->updateInfo.set (offer);
    EXPECT_EQ (editor->getUpdateWindow(), nullptr) << "an editor not yet shown opens nothing";

    editor->addToDesktop (0);
    editor->setVisible (true);
    // Called by hand, this stands for the editor being shown, the moment at which a waiting offer
    // opens its window.
    editor->parentHierarchyChanged();
    auto* window = editor->getUpdateWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Vantor");
    EXPECT_EQ (window->getMessageText(), "An update is available for Vantor.\n\nVersion 1.2 can be downloaded now.");
    ASSERT_NE (editor->getUpdateButton (0), nullptr);
    EXPECT_EQ (editor->getUpdateButton (0)->getButtonText(), "Download update");
    EXPECT_EQ (editor->getUpdateButton (1)->getButtonText(), "Remind me later");

    // A link off the feed's host is not opened; the offer is dismissed all the same.
    editor->getUpdateButton (0)->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getUpdateWindow() == nullptr; }));
    EXPECT_TRUE (launched.empty());
    EXPECT_EQ (log.clearCalls, 1);

    // Dismissed: later offers wait for the next time the editor is shown.
    offer.downloadUrl = "https://updates.example.org/get/1.2";
    // The value is emptied first, so that the second set delivers a new offer and not just a
    // change to the old one.
    editor->updateInfo.set (std::nullopt);
    editor->updateInfo.set (offer);
    EXPECT_EQ (editor->getUpdateWindow(), nullptr);
    editor->parentHierarchyChanged();
    ASSERT_NE (editor->getUpdateWindow(), nullptr);

    editor->getUpdateButton (1)->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getUpdateWindow() == nullptr; }));
    EXPECT_EQ (log.remindLaterCalls, 1);
    // Reminding later also clears the stored update information, so this count rises together with
    // the reminder's.
    EXPECT_EQ (log.clearCalls, 2);

    // The offer is still held after the reminder, so showing the editor again brings the window
    // back without another set.
    editor->parentHierarchyChanged();
    editor->getUpdateButton (0)->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getUpdateWindow() == nullptr; }));
    // The list has not been emptied since the editor was opened, so a single entry also proves
    // that the two earlier clicks launched nothing. Its element 0 is the program and element 1 the
    // address.
    ASSERT_EQ (launched.size(), 1u);
    EXPECT_EQ (launched[0][1], "https://updates.example.org/get/1.2");
}
