// The page's menu host with the list choices that use it: a double tap opens the choice's menu over the
// page, a row sets the element in one gesture, anything else closes it without a change.
#include "tests/ui/widgets/FakeAssets.h"
#include "tests/ui/widgets/IndexElement.h"
#include "ui/overlays/TouchMenuOverlayHost.h"
#include "ui/widgets/TouchConnectableComboBox.h"

#include <gtest/gtest.h>

using vantor::test::FakeAssets;
using vantor::test::IndexElement;

namespace
{
// Holds a page, a menu host on it and the boxes added by a test. Boxes get the host as their
// launcher and write choices to an IndexElement, whose write and gesture counters show whether a
// menu ended with a choice or without one.
class MenuHostTest : public ::testing::Test
{
protected:
    MenuHostTest() { page.setBounds (0, 0, 1280, 628); }

    ~MenuHostTest() override
    {
        // The boxes go first because they may hold the host's address as launcher, possibly with a
        // menu still open. The host goes next, while the page it was built on still exists.
        boxes.clear();
        host.reset();
    }

    // Adds a box below those already on the page: the first at y = 20, the next at 80, each 44
    // high. A null launcher is allowed. The returned reference stays valid when more boxes are
    // added, since the vector moves only the owning pointers.
    TouchConnectableComboBox& add (std::shared_ptr<IndexElement> element, TouchOverlaySupport* launcher)
    {
        TouchConnectableComboBox::Data data;
        ElementMap map;
        map.elements["Data"] = element;
        map.handleElements = { element };
        BoundsData bounds;
        bounds.bounds = { 20.0f, 20.0f + 60.0f * (float) boxes.size(), 200.0f, 44.0f };
        boxes.push_back (std::make_unique<TouchConnectableComboBox> (bounds, data, assets, map, launcher));
        page.addAndMakeVisible (*boxes.back());
        boxes.back()->setBounds (bounds.bounds.toNearestInt());
        return *boxes.back();
    }

    // Five choices at indices 0 to 4, so an element value of 2 stands for "0".
    static std::vector<juce::String> octaves() { return { "-2", "-1", "0", "+1", "+2" }; }

    juce::Component page;
    std::unique_ptr<TouchMenuOverlayHost> host = std::make_unique<TouchMenuOverlayHost> (page);
    FakeAssets assets;
    std::vector<std::unique_ptr<TouchConnectableComboBox>> boxes;
};
} // namespace

TEST_F (MenuHostTest, ADoubleTapOpensTheMenuOverThePageAndARowIsOneGesture)
{
    auto element = IndexElement::make (octaves(), "Octave");
    // Set before the box is built and the menu opened, so that the list has a current choice to
    // tick.
    element->value = 2.0;
    auto& box = add (element, host.get()).getBox();

    box.touchDoubleTapped();
    ASSERT_TRUE (host->isMenuOpen());
    EXPECT_TRUE (box.menuOpen.get());
    EXPECT_EQ (host->getBackdrop().getParentComponent(), &page);
    EXPECT_EQ (host->getBackdrop().getBounds(), page.getLocalBounds());

    // The panel keeps its proportions, fills the page's height and sits in its middle.
    auto& overlay = host->getOverlay();
    // The overlay may be scaled to fit, so its own bounds do not tell its size on the page; they
    // are converted to the backdrop's coordinates first.
    const auto panel = host->getBackdrop().getLocalArea (&overlay, overlay.getLocalBounds());
    EXPECT_EQ (panel.getHeight(), 628);
    // A panel of 426 by 800 brought to a height of 628 is 426 * 628 / 800 = 334 wide in whole
    // numbers. One pixel is allowed for rounding.
    EXPECT_NEAR (panel.getWidth(), 426 * 628 / 800, 1);
    EXPECT_NEAR (panel.getCentreX(), 640, 1);

    // The element is called "Octave"; the menu shows its name in capitals.
    EXPECT_EQ (overlay.title.get(), "OCTAVE");
    auto& list = overlay.getList();
    ASSERT_EQ (list.getNumRows(), 5);
    EXPECT_EQ (list.getHighlightedRow(), 2) << "the current choice is ticked";

    list.getRow (4)->activate();
    EXPECT_EQ (element->getValue(), 4.0);
    // The write counter catches a choice written twice, which the value alone would not reveal.
    EXPECT_EQ (element->writes, 1);
    EXPECT_EQ (element->gestures, 1) << "the choice is one gesture";
    EXPECT_FALSE (host->isMenuOpen());
    EXPECT_FALSE (box.menuOpen.get());
    // Closing takes the backdrop off the page again; left there it would go on covering the
    // controls beneath.
    EXPECT_EQ (host->getBackdrop().getParentComponent(), nullptr);

    box.touchLongPressed (true);
    EXPECT_TRUE (host->isMenuOpen()) << "a held press opens it again";
}

TEST_F (MenuHostTest, ATapBesideThePanelOrADismissalChangesNothing)
{
    auto element = IndexElement::make (octaves());
    auto& box = add (element, host.get()).getBox();

    box.showMenu();
    ASSERT_TRUE (host->isMenuOpen());
    auto& backdrop = host->getBackdrop();
    const auto now = juce::Time::getCurrentTime();
    // The panel is about 334 wide around x = 640, so it spans roughly 473 to 807 and a press at
    // (5, 5) hits only the backdrop.
    backdrop.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                          juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                          &backdrop, &backdrop, now, { 5.0f, 5.0f }, now, 1, false));
    EXPECT_FALSE (host->isMenuOpen());
    EXPECT_FALSE (box.menuOpen.get());

    box.showMenu();
    ASSERT_TRUE (host->isMenuOpen());
    box.setVisible (false);
    EXPECT_FALSE (host->isMenuOpen()) << "a box that hides takes its menu with it";

    // The box was hidden to close its menu, so it is shown again before the next way of closing is
    // tried.
    box.setVisible (true);
    box.showMenu();
    host->getOverlay().getList().itemClicked.emit (-1); // the list gave up its focus
    EXPECT_FALSE (host->isMenuOpen());

    // Checked once at the end for all three ways of closing, as the counters only ever add up.
    EXPECT_EQ (element->writes, 0);
    EXPECT_EQ (element->gestures, 0);
}

TEST_F (MenuHostTest, OneMenuAtATime)
{
    auto first = IndexElement::make (octaves());
    auto second = IndexElement::make ({ "A", "B", "C" });
    auto& a = add (first, host.get()).getBox();
    auto& b = add (second, host.get()).getBox();

    a.showMenu();
    b.showMenu();
    // The host has one overlay to give, so opening the second menu must first end the first and
    // tell its box, or that box would go on believing its menu is open.
    EXPECT_FALSE (a.menuOpen.get()) << "the first menu ended without a choice";
    EXPECT_TRUE (b.menuOpen.get());
    // Three rows instead of five show that the shared list was refilled from the second element.
    EXPECT_EQ (host->getOverlay().getList().getNumRows(), 3);

    // Hiding a box whose menu is not open leaves the open one alone.
    a.setVisible (false);
    EXPECT_TRUE (host->isMenuOpen());

    // The choice must go to the box that opened the menu last; the first element stays unwritten.
    host->getOverlay().getList().getRow (1)->activate();
    EXPECT_EQ (second->getValue(), 1.0);
    EXPECT_EQ (first->writes, 0);
}

TEST_F (MenuHostTest, WithoutAPageHostTheRequestIsLeftToTheOwner)
{
    auto element = IndexElement::make (octaves());
    auto& box = add (element, nullptr).getBox();
    int requests = 0;
    // With a null launcher the box cannot open anything itself and emits this signal instead. Its
    // owner can then call openMenu() with a support of its choice, as done below.
    box.menuRequested.connect ([&] { ++requests; });
    box.touchDoubleTapped();
    EXPECT_EQ (requests, 1);
    EXPECT_FALSE (host->isMenuOpen());

    // A launcher that shows nothing ends the menu at once: the box can ask again.
    NullOverlaySupport nothing;
    box.openMenu (nothing);
    EXPECT_FALSE (box.menuOpen.get());
    // This works only because the failed attempt cleared menuOpen. The menu is left open on
    // purpose of the final check, so the teardown also covers a box destroyed with its menu
    // showing.
    box.openMenu (*host);
    EXPECT_TRUE (box.menuOpen.get());
}

TEST_F (MenuHostTest, TypedDigitsChooseAnItemAsOneGesture)
{
    auto element = IndexElement::make (octaves());
    auto& box = add (element, host.get()).getBox();

    // The digit alone is only typed; Return completes it. Typed 4 becomes index 4 - 1 = 3.
    for (const auto& key : { juce::KeyPress ('4'), juce::KeyPress (juce::KeyPress::returnKey) })
        EXPECT_TRUE (box.keyPressed (key));
    // A key the box has no use for is returned as unhandled, so it can travel on to the parent
    // component.
    EXPECT_FALSE (box.keyPressed (juce::KeyPress ('x')));

    EXPECT_EQ (element->getValue(), 3.0) << "items are numbered from 1";
    EXPECT_EQ (element->gestures, 1);
    EXPECT_FALSE (host->isMenuOpen());
}

// The open list's keys: Escape (which the rows leave to the backdrop) closes it unchanged; Up and Down move the
// highlight without choosing; Return on a row chooses it as one gesture.
TEST_F (MenuHostTest, KeysWorkTheOpenList)
{
    auto element = IndexElement::make (octaves());
    element->value = 2.0;
    auto& box = add (element, host.get()).getBox();
    // The reference is taken before a menu is open and used across two openings: the host keeps
    // one overlay and refills its list.
    auto& list = host->getOverlay().getList();
    const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey), enter (juce::KeyPress::returnKey),
        escape (juce::KeyPress::escapeKey);

    box.showMenu();
    ASSERT_TRUE (host->isMenuOpen());
    EXPECT_FALSE (list.getRow (2)->keyPressed (escape)) << "the row leaves Escape to what holds it";
    // The key is handed to the backdrop by hand, because calling keyPressed() directly does not
    // pass an unhandled key up to the parents.
    EXPECT_TRUE (host->getBackdrop().keyPressed (escape));
    EXPECT_FALSE (host->isMenuOpen());
    EXPECT_FALSE (box.menuOpen.get());
    EXPECT_EQ (element->writes, 0);
    EXPECT_EQ (element->gestures, 0);

    box.showMenu();
    // The focus starts on the element's current choice. Three times Down then gives 3, 4 and 4,
    // and Up returns to 3. Each key goes to the row that has the focus at that moment.
    ASSERT_EQ (list.focusedRow.get(), 2);
    EXPECT_TRUE (list.getRow (2)->keyPressed (down));
    EXPECT_TRUE (list.getRow (3)->keyPressed (down));
    EXPECT_TRUE (list.getRow (4)->keyPressed (down));
    EXPECT_EQ (list.focusedRow.get(), 4) << "the last row stays the last";
    EXPECT_TRUE (list.getRow (4)->keyPressed (up));
    EXPECT_EQ (list.focusedRow.get(), 3);
    EXPECT_EQ (element->writes, 0) << "moving the highlight chooses nothing";
    // The backdrop handles Escape but lets other keys through.
    EXPECT_FALSE (host->getBackdrop().keyPressed (juce::KeyPress ('x')));

    EXPECT_TRUE (list.getRow (3)->keyPressed (enter));
    EXPECT_FALSE (host->isMenuOpen());
    EXPECT_EQ (element->getValue(), 3.0);
    // The counters still include the first opening, so 1 also confirms that the cancelled menu
    // wrote nothing.
    EXPECT_EQ (element->writes, 1);
    EXPECT_EQ (element->gestures, 1);
}
