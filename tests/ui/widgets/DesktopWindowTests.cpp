// Widgets that open windows of their own on the desktop (tooltips, alert windows, combo-box menus). Runs
// under Xvfb on a 1920 x 1080 screen.
#include "tests/support/MessagePump.h"
#include "ui/lookandfeel/QrxLookAndFeel.h"
#include "ui/widgets/AlertWindowWhoseStuffYouCanGetAt.h"
#include "ui/widgets/ExtendedComboBox.h"
#include "ui/widgets/TooltipComponent.h"

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
// Reads the primary display anew on each call, so a primary display must exist before a test asks
// for it.
juce::Rectangle<int> mainUserArea()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}

// Gives each test a fresh tooltip that has its text but no window yet, and the width that window
// should have. Tests add their own showAt and hide calls.
class TooltipWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test screen has no window manager, so the whole screen is the user area.
        ASSERT_EQ (mainUserArea(), juce::Rectangle<int> (0, 0, 1920, 1080));
        tooltip.setText ("-12.5 dB");
        // Measured with the tooltip's own font, so the expected width holds whichever typeface the
        // machine supplies. The tooltip has to come out 8 pixels wider than its text.
        width = tooltip.getFont().getStringWidth ("-12.5 dB") + 8;
    }

    TooltipComponent tooltip;
    int width = 0;
};
} // namespace

TEST_F (TooltipWindow, OpensAsItsOwnWindowBesideThePointerAndHides)
{
    struct Case
    {
        juce::Point<int> pointer;
        juce::Rectangle<int> expected; // relative to the pointer; x of -1 stands for "left of it by width + 12"
    };
    // Upper-left half: right of and below the pointer; lower-right half: left of and above it.
    const Case cases[] = {
        { { 100, 100 }, { 124, 106, 0, 17 } },
        { { 960, 540 }, { 984, 546, 0, 17 } }, // exactly the middle still counts as the upper-left half
        { { 1500, 900 }, { -1, 900 - 17 - 6, 0, 17 } },
        { { 1500, 100 }, { -1, 106, 0, 17 } },
        { { 100, 900 }, { 124, 900 - 17 - 6, 0, 17 } },
        { { 0, 0 }, { 24, 6, 0, 17 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pointer.toString());
        tooltip.showAt (c.pointer);

        ASSERT_TRUE (tooltip.isOnDesktop());
        EXPECT_TRUE (tooltip.isVisible());
        // A place left of the pointer depends on the measured width, so it is worked out here:
        // with a width of 60, a pointer at x 1500 gives 1500 - 60 - 12 = 1428. To the right the
        // table already holds the sum, 100 + 24 = 124. No real left edge in the table is negative,
        // which leaves the sign free as the marker.
        const int x = c.expected.getX() < 0 ? c.pointer.x - width - 12 : c.expected.getX();
        // The zero widths in the table are not compared; the measured width takes their place.
        // Vertically the table holds pointer y + 6 below the pointer and y - 17 - 6 above it, so y
        // 900 gives 877.
        EXPECT_EQ (tooltip.getScreenBounds(), juce::Rectangle<int> (x, c.expected.getY(), width, 17));

        auto* peer = tooltip.getPeer();
        ASSERT_NE (peer, nullptr);
        // Compared as a whole, so an extra flag fails the test as surely as a lost one.
        EXPECT_EQ (peer->getStyleFlags(), juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow
                                              | juce::ComponentPeer::windowIgnoresKeyPresses);
        EXPECT_TRUE (tooltip.isAlwaysOnTop());

        // All cases share one tooltip, so each must close it again for the next showAt to start
        // from a hidden window.
        tooltip.hide();
        EXPECT_FALSE (tooltip.isOnDesktop());
        EXPECT_FALSE (tooltip.isVisible());
    }
}

TEST_F (TooltipWindow, ANewTextWhileShownWidensTheWindowInPlace)
{
    tooltip.showAt ({ 200, 200 });
    // Taken while the window is open, as the origin and height that the later texts must leave
    // alone.
    const auto before = tooltip.getScreenBounds();

    tooltip.setText ("-12.5 dB and more");
    const int wider = tooltip.getFont().getStringWidth ("-12.5 dB and more") + 8;
    EXPECT_EQ (tooltip.getScreenBounds(), before.withWidth (wider));

    // Same number of characters: only a repaint, the size stays.
    tooltip.setText ("+99.9 dB and less");
    // Both texts have 17 characters. Even where the font measures the second one differently, the
    // width worked out for the first has to stay.
    EXPECT_EQ (tooltip.getScreenBounds(), before.withWidth (wider));

    tooltip.hide();
}

TEST_F (TooltipWindow, StaysOnScreenWhenThePointerIsPastTheEdges)
{
    // Pointers the host reports outside the screen (a drag past the edge) still give a tooltip on it.
    for (const auto pointer : { juce::Point<int> (-50, -50), juce::Point<int> (1919, 1079), juce::Point<int> (1950, 10) })
    {
        SCOPED_TRACE (pointer.toString());
        tooltip.showAt (pointer);
        if (! tooltip.isOnDesktop())
            continue; // no display holds the point: nothing opens

        // The whole window has to lie inside, not just its origin. For the pointer (1919, 1079)
        // the top is 1079 - 17 - 6 = 1056 and the bottom 1073, within the 1080 rows.
        EXPECT_TRUE (mainUserArea().contains (tooltip.getScreenBounds()));
        // The full height shows that the window was moved onto the screen and not cut to fit.
        EXPECT_EQ (tooltip.getHeight(), 17);
        tooltip.hide();
    }
}

// Calls the placement function directly with made-up areas, so it needs neither a window nor a
// second display.
TEST (TooltipPlacement, ClampsIntoSmallAndOffsetUserAreas)
{
    struct Case
    {
        juce::Point<int> size, pointer;
        juce::Rectangle<int> area, expected;
    };
    const Case cases[] = {
        // A second display to the right: its own halves decide.
        { { 60, 17 }, { 2000, 100 }, { 1920, 0, 1280, 1024 }, { 2024, 106, 60, 17 } },
        { { 60, 17 }, { 3100, 1000 }, { 1920, 0, 1280, 1024 }, { 3028, 977, 60, 17 } },
        // Right of the pointer would cross the right edge: pushed back in.
        { { 60, 17 }, { 30, 10 }, { 0, 0, 100, 40 }, { 40, 16, 60, 17 } },
        // A tooltip wider and taller than the area: cut to the area at its origin.
        { { 300, 17 }, { 10, 5 }, { 0, 0, 200, 10 }, { 0, 0, 200, 10 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pointer.toString());
        // Second case: the area runs from x 1920 to 3200 with its middle at 2560, so 3100 is in
        // the right half and gives 3100 - 60 - 12 = 3028. Third case: 30 + 24 + 60 = 114 passes
        // the right edge at 100, so x becomes 100 - 60 = 40, while y stays 10 + 6 = 16.
        EXPECT_EQ (TooltipComponent::placeFor (c.size, c.pointer, c.area), c.expected);
    }
}

namespace
{
// A modal alert window with two buttons and three rows of editors, open as soon as it is
// constructed. The window deletes itself when dismissed, so its life is followed through `safe`
// and its answer through `result`.
struct ShownAlert
{
    ShownAlert()
    {
        window = new AlertWindowWhoseStuffYouCanGetAt ("Licence", "Enter your details", juce::MessageBoxIconType::NoIcon);
        window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        names = window->addTwoTextEditors ("first", "last", "First name", "Last name");
        three = window->addThreeTextEditors ("a", "b", "c", "A", "B", "C");
        serial = window->addTextEditorWithCopyButton ("serial", "Serial");

        // Set before the modal state starts, because from then on the window can be deleted by its
        // dismissal; `safe` then turns null by itself.
        safe = window;
        // The last argument makes the dismissal delete the window. The callback keeps `this`, so
        // the ShownAlert must stay at its address and outlive the callback.
        window->enterModalState (true, juce::ModalCallbackFunction::create ([this] (int r) { result = r; }), true);
        window->addToDesktop (window->getLookAndFeel().getAlertBoxWindowFlags());
        window->setVisible (true);
    }

    // Deletes a window that a test left open. After a dismissal `safe` is null and the delete does
    // nothing, so the window is not freed twice.
    ~ShownAlert() { delete safe.getComponent(); }

    // Waits for both effects of a dismissal, the callback and the deletion, as both come out of
    // the message loop. Waiting for the result alone could return while the window still exists.
    bool dismissed()
    {
        return pumpMessagesUntil ([this] { return result.has_value() && safe == nullptr; });
    }

    // Dangles once the window is dismissed or deleted, as do the editor pointers below; use them
    // only before that.
    AlertWindowWhoseStuffYouCanGetAt* window = nullptr;
    juce::Component::SafePointer<juce::Component> safe;
    std::pair<juce::TextEditor*, juce::TextEditor*> names;
    std::array<juce::TextEditor*, 3> three {};
    juce::TextEditor* serial = nullptr;
    // Empty until the callback has run. A plain int could not tell "no answer yet" from Cancel,
    // whose value is 0.
    std::optional<int> result;
};
} // namespace

TEST (AlertWindowOnDesktop, TheClickedButtonGivesItsReturnValueAndTheWindowGoes)
{
    for (const int value : { 0, 1 })
    {
        SCOPED_TRACE (value);
        // A new window for each value, since the click deletes the one it was made on.
        ShownAlert alert;
        ASSERT_TRUE (alert.window->isOnDesktop());

        auto* button = alert.window->getButtonWithReturnValue (value);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getButtonText(), value == 1 ? "OK" : "Cancel");
        EXPECT_EQ (alert.window->getButtonWithReturnValue (7), nullptr);

        // The click is only posted here. It takes effect when dismissed() runs the message loop.
        button->triggerClick();
        ASSERT_TRUE (alert.dismissed());
        EXPECT_EQ (alert.result, value);
    }
}

TEST (AlertWindowOnDesktop, ContentRowsAreLaidOutInsideTheWindowAndKeepTheirText)
{
    ShownAlert alert;
    const auto windowBounds = alert.window->getScreenBounds();

    // Runs in parallel with `names` below: the three-editor row is appended last, so "a", "b" and
    // "c" stand at indexes 3 to 5. Keep both lists in the same order.
    std::vector<juce::TextEditor*> editors { alert.names.first, alert.names.second, alert.serial };
    editors.insert (editors.end(), alert.three.begin(), alert.three.end());
    const juce::StringArray names { "first", "last", "serial", "a", "b", "c" };

    for (size_t i = 0; i < editors.size(); ++i)
    {
        SCOPED_TRACE (names[(int) i]);
        ASSERT_NE (editors[i], nullptr);
        EXPECT_EQ (editors[i]->getName(), names[(int) i]);
        EXPECT_TRUE (editors[i]->isShowing());
        EXPECT_GT (editors[i]->getWidth(), 20);
        // Editors sit inside row components, so their own bounds are relative to a row; only
        // screen coordinates can be compared with the window's.
        EXPECT_TRUE (windowBounds.contains (editors[i]->getScreenBounds()));

        editors[i]->setText ("text " + names[(int) i]);
    }

    // Rows never overlap: each lies below the one added before.
    EXPECT_LT (alert.names.first->getScreenY(), alert.three[0]->getScreenY());
    EXPECT_LT (alert.three[0]->getScreenY(), alert.serial->getScreenY());

    alert.window->getButtonWithReturnValue (1)->triggerClick();
    ASSERT_TRUE (alert.dismissed());
    EXPECT_EQ (alert.result, 1);
}

TEST (AlertWindowOnDesktop, ReturnAndEscapeInARowEditorActOnTheWindow)
{
    struct Case
    {
        bool returnKey;
        int expected;
    };
    for (const auto c : { Case { true, 1 }, Case { false, 0 } })
    {
        SCOPED_TRACE (c.returnKey);
        ShownAlert alert;
        // The cast is unchecked and needs addThreeTextEditors to create editors of this type. The
        // handlers are then called directly, so the test depends on no keyboard focus.
        auto* editor = static_cast<QrxAlertWindowTextEditor*> (alert.three[1]);
        if (c.returnKey)
            editor->returnPressed();
        else
            editor->escapePressed();

        ASSERT_TRUE (alert.dismissed());
        EXPECT_EQ (alert.result, c.expected);
    }
}

TEST (AlertWindowOnDesktop, DeletingTheShownWindowReleasesItsRows)
{
    ShownAlert alert;
    // Watches the row through a SafePointer, since a plain pointer could not show that the row was
    // deleted along with its window.
    juce::Component::SafePointer<juce::Component> row = alert.serial->getParentComponent();
    ASSERT_NE (row.getComponent(), nullptr);

    delete alert.safe.getComponent();
    EXPECT_EQ (row.getComponent(), nullptr);
    // Lets a modal callback that is still queued run while `alert`, which it writes to, exists.
    pumpPendingMessages();
    // Deleting the window must not count as pressing OK. No result at all passes too, as an empty
    // optional differs from 1.
    EXPECT_NE (alert.result, 1);
}

namespace
{
// Counts the tick marks a menu asks for instead of drawing them, so the test need not look for
// them in pixels.
class TickCountingLook : public QrxLookAndFeel
{
public:
    void drawPopupMenuTickMark (juce::Graphics&, const juce::Font&, juce::Rectangle<int>) override { ++ticks; }

    int ticks = 0;
};

// Searches from the end of the desktop's list, where a newly added window is put, and skips the
// caller's own. Null means that no other window is open.
juce::Component* newestDesktopWindowOtherThan (const juce::Component& own)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != &own)
            return c;
    return nullptr;
}
} // namespace

TEST (ComboBoxMenuOnDesktop, OpensWith25PixelRowsAndNoTickedEntry)
{
    TickCountingLook look;
    ExtendedComboBox box ("b", ExtendedComboBox::Style::standard, -1, juce::Colours::white, juce::Font (13.0f));
    box.setLookAndFeel (&look);
    // Ids count up from 1, so the id 2 selected next is "Solo".
    box.addItemList ({ "Ensemble", "Solo", "Tutti" }, 1);
    box.setSelectedId (2, juce::dontSendNotification);
    box.setBounds (100, 100, 160, 22);
    box.addToDesktop (0);
    box.setVisible (true);

    // Counted once the box itself is on the desktop, so any growth comes from the menu.
    const int before = juce::Desktop::getInstance().getNumComponents();
    box.showPopup();
    ASSERT_TRUE (pumpMessagesUntil ([before] { return juce::Desktop::getInstance().getNumComponents() > before; }));

    auto* menu = newestDesktopWindowOtherThan (box);
    ASSERT_NE (menu, nullptr);
    int rows = 0;
    // Only visible children exactly 25 pixels high count as rows; a fourth such child would fail
    // the test just as a missing entry would.
    for (auto* child : menu->getChildren())
        if (child->isVisible() && child->getHeight() == 25)
            ++rows;
    EXPECT_EQ (rows, 3);

    // The selected entry is not ticked: painting the open menu draws no tick mark.
    menu->createComponentSnapshot (menu->getLocalBounds());
    EXPECT_EQ (look.ticks, 0);

    juce::PopupMenu::dismissAllActiveMenus();
    // The menu closes through the message loop, so the window count is awaited. Closing without a
    // choice must leave the selection at 2.
    EXPECT_TRUE (pumpMessagesUntil ([before] { return juce::Desktop::getInstance().getNumComponents() == before; }));
    EXPECT_EQ (box.getSelectedId(), 2);
    // Detaches the look while both objects still exist, as a look-and-feel must not be destroyed
    // while a component uses it.
    box.setLookAndFeel (nullptr);
}
