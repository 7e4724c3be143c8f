// The editor over the real instrument, embedded as a host embeds it: its window is a child of a window that
// the host made on its own X connection, and the mouse and keys are real X events from the server (XTest),
// so they reach the editor only the way a user's do.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/support/HostWindow.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/pages/PageBuilder.h"
#include "ui/widgets/ConnectableEditNumberSlider.h"
#include "ui/widgets/TouchConnectableComboBox.h"

#include "ui/editor/EditorScale.h"
#include "ui/editor/FileNameFieldFocus.h"
#include "ui/overlays/TouchMenuOverlayHost.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <X11/keysym.h>

using vantor::harness::InstrumentHarness;
using namespace vantor::test;

namespace
{
struct EmbeddedEditor : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (harness.settle());
        audio = std::make_unique<AudioPassDriver> (harness.processor());
        editor = std::make_unique<AudioProcessorEditorSynthWrappers> (
            harness.processor(),
            buildPageDescription (juce::File (VANTOR_SKIN_FOLDER).getChildFile ("GUI-Popout.json"), 1.0f),
            std::make_unique<QueuesOnlyEnvironment> (harness.processor().getQueues()), 1.0f);
        host = std::make_unique<HostWindow> (editor->getWidth(), editor->getHeight());
        ASSERT_TRUE (host->isOpen());

        editor->setTopLeftPosition (0, 0);
        editor->setOpaque (true);
        editor->addToDesktop (0, (void*) host->handle());
        editor->setVisible (true);
        pumpMessagesFor (200);
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
        host.reset();
        audio.reset();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
        {
            audio->pass();
            harness.processor().getQueueRunner().timerCallback();
            pumpMessagesFor (30);
        }
    }

    // The editor ends a gesture a little after the user's last action; waits until that has reached the host.
    void waitForGestureEnds()
    {
        pumpMessagesFor (400);
        settle();
    }

    juce::Point<int> screenCentreOf (juce::Component& c) { return c.getScreenBounds().getCentre(); }

    InstrumentHarness harness;
    std::unique_ptr<AudioPassDriver> audio;
    std::unique_ptr<AudioProcessorEditorSynthWrappers> editor;
    std::unique_ptr<HostWindow> host;
};
} // namespace

namespace
{
ConnectableEditNumberSlider::SliderComponent& numberFieldOf (AudioProcessorEditorSynthWrappers& editor)
{
    std::vector<ConnectableEditNumberSlider*> fields;
    collect (editor.getPage()->getContent(), fields);
    if (fields.size() != 1)
        throw std::runtime_error ("the page has one number field");
    return fields.front()->getSlider();
}
} // namespace

// The number field takes typed digits and Return from the keyboard: a double click opens its text entry,
// the keys the user types reach it, and Return sets the typed number (in the field's own units) as one
// gesture the host hears.
TEST_F (EmbeddedEditor, TypedDigitsAndReturnSetTheNumberFieldAsOneGesture)
{
    auto& field = numberFieldOf (*editor);
    const auto at = field.getScreenBounds().getCentre();

    host->click (at);
    pumpMessagesFor (20);
    host->click (at);
    pumpMessagesFor (100);
    ASSERT_NE (field.getCurrentTextEditor(), nullptr) << "a double click opens the text entry";
    waitForGestureEnds();

    HostRecorder recorder (harness.processor());
    host->type ("12");
    pumpMessagesFor (100);
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (field.getCurrentTextEditor()->getText(), "12") << "the typed digits reach the entry";

    host->key (XK_Return);
    pumpMessagesFor (50);
    settle();
    EXPECT_EQ (field.getCurrentTextEditor(), nullptr) << "Return closes the entry";
    EXPECT_EQ (field.getText(), "12");

    waitForGestureEnds();
    EXPECT_EQ (recorder.count (HostRecorder::Event::begin), 1) << "one gesture";
    EXPECT_EQ (recorder.count (HostRecorder::Event::end), 1);
    const auto events = recorder.events();
    ASSERT_FALSE (events.empty());
    const auto& begin = events.front();
    EXPECT_EQ (begin.kind, HostRecorder::Event::begin);
    EXPECT_GE (recorder.count (HostRecorder::Event::valueChange, begin.index), 1);
    EXPECT_EQ (harness.processor().getParameters()[begin.index]->getCurrentValueAsText(), "12");
}

// What Return does with the text in the entry: a number in the field's units sets the nearest step, a number
// beyond its range sets the nearer end, and a text that begins with no number changes nothing and starts no
// gesture.
TEST_F (EmbeddedEditor, EnteredTextsAreReadInTheFieldsUnits)
{
    auto& field = numberFieldOf (*editor);

    const struct
    {
        const char* typed;
        const char* shown; // null: unchanged
    } cases[] = { { "12", "12" },     { "7", "7" },       { " 7 ", "7" },  { "12.7", "13" }, { "12.4", "12" },
                  { "50", "50" },     { "51", "50" },     { "60", "50" },  { "100", "50" },  { "500", "50" },
                  { "0", "1" },       { "-3", "1" },      { "", nullptr }, { "-", nullptr }, { ".", nullptr },
                  { "abc", nullptr }, { "abc7", nullptr } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        field.enterText ("40");
        settle();
        ASSERT_EQ (field.getText(), "40");
        waitForGestureEnds();

        HostRecorder recorder (harness.processor());
        field.enterText (c.typed);
        settle();
        EXPECT_EQ (field.getText(), c.shown != nullptr ? c.shown : "40");
        waitForGestureEnds();
        EXPECT_EQ (recorder.count (HostRecorder::Event::begin), c.shown != nullptr ? 1 : 0);
        EXPECT_EQ (recorder.count (HostRecorder::Event::end), c.shown != nullptr ? 1 : 0);
    }
}

// Changing the scale rebuilds the page; the pages it replaces leave nothing behind. After the first pass
// over every scale (fonts, glyphs and images of each size made once), 200 more changes keep the heap's
// live bytes within 1 MB; a page's listeners left on the elements it watched once cost about 40 KB a change.
TEST_F (EmbeddedEditor, ScaleChangesLeaveNothingBehind)
{
    for (const auto factor : EditorScale::factors)
    {
        editor->setScale (factor);
        pumpMessagesFor (5);
    }

    const auto liveBefore = mallinfo2().uordblks;
    const float rounds[] = { 0.5f, 2.0f, 1.0f };
    for (int change = 0; change < 200; ++change)
    {
        editor->setScale (rounds[change % 3]);
        pumpMessagesFor (2);
    }
    editor->setScale (1.0f);
    pumpMessagesFor (50);
    const auto liveAfter = mallinfo2().uordblks;

    const auto grown = (double) liveAfter - (double) liveBefore;
    RecordProperty ("live_bytes_grown", (int) grown);
    EXPECT_LT (grown, 1024.0 * 1024.0) << "live heap grew by " << grown << " bytes over 200 scale changes";
}

// The list controls take the keyboard as their key pad: a click gives one the keys, a typed digit is an item
// number (counted from 1) and Return chooses that item, as one gesture the host hears.
TEST_F (EmbeddedEditor, TypedItemNumbersAndReturnChooseInEveryListControl)
{
    std::vector<TouchConnectableComboBox*> lists;
    collect (editor->getPage()->getContent(), lists);
    int worked = 0;

    for (auto* list : lists)
    {
        auto& box = list->getBox();
        // The choice of an effect that has none is bound to no parameter and hidden.
        if (box.getNumItems() < 2 || ! box.isShowing())
            continue;
        SCOPED_TRACE (box.getListName());
        ++worked;

        // The item after the current one (or the first, from the last), by its number.
        const int current = (int) box.getValue();
        const int wanted = current < box.getNumItems() && current < 9 ? current + 1 : 1;

        host->click (box.getScreenBounds().getCentre());
        waitForGestureEnds();
        ASSERT_TRUE (box.hasKeyboardFocus (true)) << "a click gives the list control the keys";

        HostRecorder recorder (harness.processor());
        host->type (juce::String (wanted));
        host->key (XK_Return);
        pumpMessagesFor (50);
        waitForGestureEnds();

        EXPECT_EQ ((int) box.getValue(), wanted);
        EXPECT_EQ (recorder.count (HostRecorder::Event::begin), 1) << "one gesture";
        EXPECT_EQ (recorder.count (HostRecorder::Event::end), 1);
        EXPECT_FALSE (editor->getPage()->getMenuHost().isMenuOpen()) << "choosing by number opens no menu";
    }

    EXPECT_EQ (worked, 9) << "the page's list controls";
}

// The page uses only the keys its controls give a meaning; every other key is left unused, which is what lets
// a host that routes keys through the plug-in act on its own shortcuts. Asked of the editor's window as the
// window system asks it, with a list control and then the number field holding the keys.
TEST_F (EmbeddedEditor, KeysThePageHasNoUseForAreLeftUnused)
{
    std::vector<TouchConnectableComboBox*> lists;
    collect (editor->getPage()->getContent(), lists);
    ASSERT_FALSE (lists.empty());
    auto& box = lists.front()->getBox();
    auto& field = numberFieldOf (*editor);

    const juce::KeyPress unused[] = {
        juce::KeyPress (' '),
        juce::KeyPress ('a'),
        juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 's'),
        juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 'z'),
        juce::KeyPress (juce::KeyPress::F5Key),
        juce::KeyPress (juce::KeyPress::escapeKey),
        juce::KeyPress (juce::KeyPress::homeKey),
        juce::KeyPress (juce::KeyPress::deleteKey),
    };

    for (auto* holder : { static_cast<juce::Component*> (&box), static_cast<juce::Component*> (&field) })
    {
        host->click (screenCentreOf (*holder));
        waitForGestureEnds();
        ASSERT_TRUE (holder->hasKeyboardFocus (true));
        auto* window = editor->getPeer();
        ASSERT_NE (window, nullptr);

        const auto valueBefore = box.getValue();
        const auto textBefore = field.getText();
        for (const auto& key : unused)
        {
            SCOPED_TRACE (key.getTextDescription());
            EXPECT_FALSE (window->handleKeyPress (key)) << "a key the page has no use for is left unused";
        }
        settle();
        EXPECT_EQ (box.getValue(), valueBefore);
        EXPECT_EQ (field.getText(), textBefore);
        EXPECT_EQ (field.getCurrentTextEditor(), nullptr);
        EXPECT_FALSE (editor->getPage()->getMenuHost().isMenuOpen());
    }

    // A digit is the list control's own.
    host->click (screenCentreOf (box));
    waitForGestureEnds();
    EXPECT_TRUE (editor->getPeer()->handleKeyPress (juce::KeyPress ('1')));
}

namespace
{
TouchMenuOverlayHost& menuHostOf (AudioProcessorEditorSynthWrappers& editor)
{
    return editor.getPage()->getMenuHost();
}
} // namespace

// An open list takes the keys: Escape closes it unchanged, Up and Down move its highlight and Return chooses the
// highlighted row as one gesture; once it closes, the keys are the list control's again. Every list control of
// the page, opened by its key (Return with no number typed) and by a double click.
TEST_F (EmbeddedEditor, AnOpenListIsWorkedAndClosedByTheKeyboard)
{
    std::vector<TouchConnectableComboBox*> lists;
    collect (editor->getPage()->getContent(), lists);
    auto& menus = menuHostOf (*editor);
    int worked = 0;

    for (auto* list : lists)
    {
        auto& box = list->getBox();
        if (box.getNumItems() < 2 || ! box.isShowing())
            continue;
        SCOPED_TRACE (box.getListName());
        ++worked;

        const auto at = box.getScreenBounds().getCentre();
        host->click (at);
        waitForGestureEnds();
        ASSERT_TRUE (box.hasKeyboardFocus (true));
        const int start = (int) box.getValue();

        // Opened by a double click, closed by Escape: nothing changes and the host hears no gesture.
        HostRecorder untouched (harness.processor());
        host->click (at);
        pumpMessagesFor (20);
        host->click (at);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return menus.isMenuOpen(); })) << "a double click opens the list";
        auto& rows = menus.getOverlay().getList();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return rows.hasKeyboardFocus (true); })) << "the open list has the keys";
        host->key (XK_Escape);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! menus.isMenuOpen(); })) << "Escape closes the list";
        EXPECT_TRUE (box.hasKeyboardFocus (true)) << "the keys are the list control's again";
        waitForGestureEnds();
        EXPECT_EQ ((int) box.getValue(), start);
        EXPECT_EQ (untouched.count (HostRecorder::Event::begin), 0);
        EXPECT_EQ (untouched.count (HostRecorder::Event::valueChange), 0);

        // Opened by Return, Down (or Up from the last item) and Return choose the neighbour as one gesture.
        const bool down = start < box.getNumItems();
        const int wanted = down ? start + 1 : start - 1;
        HostRecorder chosen (harness.processor());
        host->key (XK_Return);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return menus.isMenuOpen() && rows.hasKeyboardFocus (true); }))
            << "Return opens the list";
        EXPECT_EQ (rows.focusedRow.get(), start - 1) << "the highlight starts on the current choice";
        host->key (down ? XK_Down : XK_Up);
        pumpMessagesFor (30);
        EXPECT_EQ (rows.focusedRow.get(), wanted - 1) << "the arrow moves the highlight";
        EXPECT_EQ ((int) box.getValue(), start) << "moving the highlight chooses nothing";
        host->key (XK_Return);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! menus.isMenuOpen(); })) << "Return chooses and closes";
        waitForGestureEnds();
        EXPECT_EQ ((int) box.getValue(), wanted);
        EXPECT_EQ (chosen.count (HostRecorder::Event::begin), 1) << "one gesture";
        EXPECT_EQ (chosen.count (HostRecorder::Event::end), 1);
        EXPECT_TRUE (box.hasKeyboardFocus (true));

        // The keys are the list control's again: a typed number chooses as before and opens no list.
        host->type (juce::String (start));
        host->key (XK_Return);
        pumpMessagesFor (50);
        waitForGestureEnds();
        EXPECT_EQ ((int) box.getValue(), start);
        EXPECT_FALSE (menus.isMenuOpen());
    }

    EXPECT_EQ (worked, 9) << "the page's list controls";
}
