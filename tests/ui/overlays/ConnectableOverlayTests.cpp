/*
 * Drives the numeric and menu overlays through their child widgets and checks what reaches a fake
 * data element. A fixture's make wraps the element in an ElementMap, passes in a counter for the
 * focus-lost action and builds the overlay; tests then press keys or activate rows and compare the
 * recorded writes, gestures and that count. Values travel both ways: user input becomes a write to
 * the element, and a change on the element updates what is shown. The plain menu overlay is tested
 * without an element, through its itemChosen signal and its page stack.
 */
#include "tests/ui/widgets/FakeAssets.h"
#include "tests/ui/widgets/IndexElement.h"
#include "ui/overlays/TouchConnectableNumericOverlay.h"
#include "ui/overlays/TouchMenuOverlay.h"

#include <gtest/gtest.h>

using vantor::test::IndexElement;

namespace
{
// A gain shown in dB: value 0..1 maps linearly onto -12..12 dB, texts like "3.0 dB".
class DecibelGainElement : public SimpleBaseNumericDataModelElement
{
public:
    class Display : public NumericInputDisplayDataInterface
    {
    public:
        double getMinimum() override { return minimum; }
        double getMaximum() override { return 12.0; }
        double getStep() override { return 1.0; }
        double getFineStep() override { return 0.1; }
        int getDecimalPlaces() override { return 1; }
        juce::String getSuffix() override { return " dB"; }
        double getValueForText (const juce::String& text) override { return text.getDoubleValue(); }
        // Writable so that a test can move the lower limit before it builds the overlay;
        // getMinimum reads it on each call.
        double minimum = -12.0;
    };

    ElementRange getDisplayRange() override { return { 0.0, 1.0 }; }
    ElementRange getValueRange() override { return { 0.0, 1.0 }; }
    double getIncrement (int) override { return 0.01; }
    double getDefaultValue() override { return 0.5; }
    // Must stay the inverse of getValueForText: 0.625 gives 0.625 * 24 - 12 = "3.0 dB", and "6.0
    // dB" gives (6 + 12) / 24 = 0.75.
    juce::String getTextForValue (double v) override { return juce::String (v * 24.0 - 12.0, 1) + " dB"; }
    double getValueForText (juce::String text) override { return (text.getDoubleValue() + 12.0) / 24.0; }
    juce::String getName() override { return "Gain"; }
    double getValue() override { return value; }
    // Stores the value before notifying, so a listener that calls getValue sees the new one. Each
    // call is also recorded, which lets tests count the write-backs.
    void setValue (double v) override
    {
        value = v;
        writes.push_back (v);
        notifyListeners (&ElementListener::valueChanged);
    }
    // Changes the value and notifies like setValue but leaves writes alone, so any new entry there
    // after this call would be a write-back by the overlay.
    void setFromHost (double v)
    {
        value = v;
        notifyListeners (&ElementListener::valueChanged);
    }
    void setGestureActive (bool active) override { gestures.push_back (active); }
    bool isValid() override { return true; }
    bool isEnabled() override { return true; }
    bool canGetTextForValue() override { return true; }
    bool canGetValueForText() override { return true; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return display; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

    std::shared_ptr<Display> display = std::make_shared<Display>();
    double value = 0.5;
    std::vector<double> writes;
    std::vector<bool> gestures;
};

// A null element gives an empty map, which is how the tests build an overlay with nothing
// connected. Otherwise the element is entered both under "Data" and as a handle element.
ElementMap mapOf (const ElementPtr& element)
{
    ElementMap map;
    if (element != nullptr)
    {
        map.elements["Data"] = element;
        map.handleElements.push_back (element);
    }
    return map;
}

struct ActionCounter
{
    // Action 1 counts and action 0 does nothing. The lambda captures this, so the counter must
    // outlive the overlay; as a fixture member it does, since the overlays are locals of the test
    // bodies.
    TouchOverlayActionList actions()
    {
        return { { 1, [this] (const juce::Component*) { ++focusLost; } }, { 0, [] (const juce::Component*) {} } };
    }
    int focusLost = 0;
};
} // namespace

class NumericOverlayTest : public ::testing::Test
{
protected:
    std::unique_ptr<TouchConnectableNumericOverlay> make (ElementPtr element)
    {
        TouchConnectableNumericOverlay::Data data;
        auto overlay = std::make_unique<TouchConnectableNumericOverlay> (BoundsData(), data, assets, mapOf (element),
                                                                         counter.actions(), support);
        overlay->setBounds (0, 0, 1280, 800);
        return overlay;
    }

    vantor::test::FakeAssets assets;
    NullOverlaySupport support;
    ActionCounter counter;
};

// The widths add up: the keypad takes 800 to 1280, and the editor is centred in the 800 pixels
// left of it, 51 + 698 + 51.
TEST_F (NumericOverlayTest, TheChildrenHaveTheirFixedPlaces)
{
    auto gain = std::make_shared<DecibelGainElement>();
    auto overlay = make (gain);
    EXPECT_EQ (overlay->getTitlebar().getBounds(), juce::Rectangle<int> (0, 0, 1280, 110));
    EXPECT_EQ (overlay->getEditor().keypad.getBounds(), juce::Rectangle<int> (800, 0, 480, 800));
    EXPECT_EQ (overlay->getEditor().getBounds(), juce::Rectangle<int> (51, 200, 698, 500));
    EXPECT_EQ (overlay->getTitlebar().title.get(), "Gain");
}

TEST_F (NumericOverlayTest, TheElementIsShownAndWrittenInDisplayUnits)
{
    auto gain = std::make_shared<DecibelGainElement>();
    gain->value = 0.625; // 3 dB
    auto overlay = make (gain);
    auto& editor = overlay->getEditor();

    EXPECT_FLOAT_EQ (editor.minimum, -12.0f);
    EXPECT_FLOAT_EQ (editor.maximum, 12.0f);
    EXPECT_EQ (editor.valueLabel.getText(), "3.0 dB");
    EXPECT_TRUE (editor.keypad.getKey ("-/+")->isEnabled());

    editor.hwKeyPressed (6); // digits come in from the right: "0.6", then "6.0"
    editor.hwKeyPressed (0);
    // APPLY turns 6 dB back into (6 + 12) / 24 = 0.75 and writes it once, between a gesture start
    // and a gesture end. It does not count as losing focus; only doItPressed further down does.
    editor.keypad.getKey ("APPLY")->trigger();
    ASSERT_EQ (gain->writes.size(), 1u);
    EXPECT_NEAR (gain->writes[0], 0.75, 1.0e-9);
    EXPECT_EQ (gain->gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ (counter.focusLost, 0);

    // A change from elsewhere is shown without a write-back.
    gain->setFromHost (0.25);
    // 0.25 * 24 - 12 = -6, and the write count stays at the one from APPLY.
    EXPECT_EQ (editor.valueLabel.getText(), "-6.0 dB");
    EXPECT_EQ (gain->writes.size(), 1u);

    editor.keypad.doItPressed.emit();
    EXPECT_EQ (counter.focusLost, 1);
}

// With the minimum at 0 the range is 0 to 12 dB and holds no negative value. The minimum is
// changed before make, so the overlay is built with that range.
TEST_F (NumericOverlayTest, ARangeThatDoesNotSpanZeroDisablesTheSign)
{
    auto gain = std::make_shared<DecibelGainElement>();
    gain->display->minimum = 0.0;
    auto overlay = make (gain);
    EXPECT_FALSE (overlay->getEditor().keypad.getKey ("-/+")->isEnabled());
}

// With no element the editor keeps its own range, two decimals and a start value of 0.
TEST_F (NumericOverlayTest, AMissingElementLeavesTheDefaults)
{
    auto overlay = make (nullptr);
    auto& editor = overlay->getEditor();
    EXPECT_EQ (overlay->getTitlebar().title.get(), "");
    EXPECT_FLOAT_EQ (editor.maximum, 100.0f);
    EXPECT_EQ (editor.valueLabel.getText(), "0.00");
    // The step still moves the editor's own value from 0 to 1, though no element takes it.
    editor.stepBy (1, false); // goes nowhere
    EXPECT_FLOAT_EQ (editor.value.get(), 1.0f);
}

//==============================================================================
namespace
{
// The root rows are One, More and Two, so row 1 is the sub-menu and row 2 has id 2. On the
// sub-page, row 0 has id 10 and row 1 has id 11.
std::shared_ptr<Menu> menuWithSubMenu()
{
    auto menu = std::make_shared<Menu> ("Title");
    menu->root->addItem (1, "One", true);
    auto sub = menu->root->addSubMenu ("More", true);
    sub->addItem (10, "Ten", true);
    sub->addItem (11, "Eleven", true);
    menu->root->addItem (2, "Two", true);
    return menu;
}
} // namespace

class MenuOverlayTest : public ::testing::Test
{
protected:
    MenuOverlayTest()
    {
        overlay.setBounds (0, 0, 426, 800);
        overlay.itemChosen.connect ([this] (int id) { chosen.push_back (id); });
    }

    // Declared before the overlay, which is handed it on construction, so it is built first and
    // destroyed last. Tests query this same animator to see the slide.
    juce::ComponentAnimator animator;
    TouchMenuOverlay overlay { false, animator };
    std::vector<int> chosen;
};

TEST_F (MenuOverlayTest, ASelectedIdInsideASubMenuOpensThatPage)
{
    auto menu = menuWithSubMenu();
    menu->selectedId.set (11);
    overlay.setMenu (menu);

    // Id 11 is found below More, so that page is pushed on top of the root and Eleven, its row 1,
    // is highlighted and focused. The title is shown in upper case.
    ASSERT_EQ (overlay.getPageStack().size(), 2u);
    EXPECT_EQ (overlay.title.get(), "MORE");
    EXPECT_TRUE (overlay.getMenuTitlebar().backButton.isVisible());
    EXPECT_EQ (overlay.getList().getNumRows(), 2);
    EXPECT_EQ (overlay.getList().getHighlightedRow(), 1);
    EXPECT_EQ (overlay.getList().focusedRow.get(), 1);

    overlay.goBack();
    EXPECT_EQ (overlay.getPageStack().size(), 1u);
    EXPECT_EQ (overlay.title.get(), "TITLE");
    EXPECT_EQ (overlay.getList().focusedRow.get(), 1); // the row that opened the sub-menu
    EXPECT_FALSE (overlay.getMenuTitlebar().backButton.isVisible());

    overlay.goBack(); // nothing on the root page
    EXPECT_EQ (overlay.getPageStack().size(), 1u);
}

TEST_F (MenuOverlayTest, AnUnknownIdShowsTheRootWithoutHighlight)
{
    auto menu = menuWithSubMenu();
    // An id that no row has. Leaving the selection unset would not do, because -1 matches the
    // sub-menu row.
    menu->selectedId.set (99);
    overlay.setMenu (menu);
    EXPECT_EQ (overlay.getPageStack().size(), 1u);
    EXPECT_EQ (overlay.getList().getNumRows(), 3);
    EXPECT_EQ (overlay.getList().getHighlightedRow(), -1);
}

TEST_F (MenuOverlayTest, ChoosingReportsTheIdAndDropsTheMenu)
{
    auto menu = menuWithSubMenu();
    menu->selectedId.set (99);
    overlay.setMenu (menu);
    // Row 2 is Two, so id 2 is reported. The overlay then lets go of the menu, while the local
    // pointer keeps it alive for the next step.
    overlay.getList().getRow (2)->activate();
    EXPECT_EQ (chosen, std::vector<int> { 2 });
    EXPECT_EQ (overlay.getMenu(), nullptr);

    // Id 1 belongs to row 0, so the highlight would move from -1 to 0 if the overlay still
    // listened.
    menu->selectedId.set (1); // no longer followed
    EXPECT_EQ (overlay.getList().getHighlightedRow(), -1);
}

// Closing without a new choice reports the current id through itemChosen, so a receiver sees the
// same signal as for an activated row.
TEST_F (MenuOverlayTest, ABackgroundTapChoosesTheSelectedIdAgain)
{
    auto menu = menuWithSubMenu();
    menu->selectedId.set (2);
    overlay.setMenu (menu);
    overlay.handleCloseRequest();
    EXPECT_EQ (chosen, std::vector<int> { 2 });
}

TEST_F (MenuOverlayTest, LongListsLeaveRoomForTheScrollBarAndShortOnesFillTheArea)
{
    auto menu = std::make_shared<Menu> ("Long");
    for (int i = 1; i <= 20; ++i)
        menu->root->addItem (i, juce::String (i), true);
    overlay.setMenu (menu);
    overlay.resized();
    // Twenty rows of 80 pixels make 1600, more than the 690 visible, so 12 pixels of width are
    // given up for the scroll bar.
    EXPECT_EQ (overlay.getList().getBounds(), juce::Rectangle<int> (0, 0, 426 - 12, 1600));

    auto shortMenu = std::make_shared<Menu> ("Short");
    shortMenu->root->addItem (1, "1", true);
    overlay.setMenu (shortMenu);
    overlay.resized();
    // One row needs only 80 pixels, but the list is stretched to the full 800 - 110 = 690 and
    // keeps the whole width.
    EXPECT_EQ (overlay.getList().getBounds(), juce::Rectangle<int> (0, 0, 426, 690));
}

TEST_F (MenuOverlayTest, EveryPageChangeSlidesInFromTheLeft)
{
    overlay.setMenu (menuWithSubMenu());
    overlay.resized();
    auto& viewport = overlay.getViewport();
    EXPECT_TRUE (animator.isAnimating (&viewport));
    EXPECT_EQ (animator.getComponentDestination (&viewport), juce::Rectangle<int> (0, 0, 426, 690));
    // No messages are dispatched here, so the animator's timer has not moved the viewport yet and
    // it still stands one full width to the left.
    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (-426, 0, 426, 690));
    EXPECT_EQ (TouchMenuOverlay::slideInMs, 220);

    // Passing true moves the viewport to its destination, which ends the first slide and lets the
    // next check see a new one start.
    animator.cancelAnimation (&viewport, true);
    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (0, 0, 426, 690));

    overlay.getList().getRow (1)->activate(); // opens the sub-menu
    EXPECT_TRUE (animator.isAnimating (&viewport));
    EXPECT_EQ (overlay.title.get(), "MORE");
}

TEST_F (MenuOverlayTest, NoSelectionHighlightsTheFirstSubMenuRow)
{
    // Sub-menu items carry id -1, the id of "nothing selected".
    overlay.setMenu (menuWithSubMenu());
    // Row 1 is More, the first row whose id is -1. Matching a sub-menu row only highlights it; its
    // page is not opened, so the stack stays at one.
    EXPECT_EQ (overlay.getList().getHighlightedRow(), 1);
    EXPECT_EQ (overlay.getPageStack().size(), 1u);
}

// There is no row to take the focus, so the overlay reports -1, the unset selection. The
// connectable overlay treats that id as closing without a choice.
TEST_F (MenuOverlayTest, AnEmptyMenuClosesWhenTheListGainsFocus)
{
    overlay.setMenu (std::make_shared<Menu> ("Empty"));
    overlay.getList().focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (chosen, std::vector<int> { -1 });
}

class ConnectableMenuTest : public ::testing::Test
{
protected:
    // Sets no bounds, unlike the numeric fixture: the inner overlay already measures 426 x 800
    // after construction.
    std::unique_ptr<TouchConnectableMenuOverlay> make (ElementPtr element)
    {
        TouchConnectableMenuOverlay::Data data;
        return std::make_unique<TouchConnectableMenuOverlay> (BoundsData(), data, assets, mapOf (element),
                                                              counter.actions(), support);
    }

    vantor::test::FakeAssets assets;
    NullOverlaySupport support;
    ActionCounter counter;
};

// Ids come from the position, not the row: "A" is position 0 with id 1, the empty text gets no
// row, and "C" is position 2 with id 3 although it sits in row 1. Activating it writes 3 - 1 = 2.
TEST_F (ConnectableMenuTest, PositionsWithoutTextGetNoRowAndIdsStayIndexPlusOne)
{
    auto element = IndexElement::make ({ "A", "", "C" }, "Mode");
    auto widget = make (element);
    auto& overlay = widget->getOverlay();
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 426, 800));
    EXPECT_EQ (overlay.title.get(), "MODE");
    ASSERT_EQ (overlay.getList().getNumRows(), 2);
    EXPECT_EQ (overlay.getList().getRow (1)->getId(), 3);

    overlay.getList().getRow (1)->activate();
    EXPECT_DOUBLE_EQ (element->value, 2.0);
    EXPECT_EQ (element->gestures, 1);
    EXPECT_EQ (counter.focusLost, 1);
}

// An id of -1 leaves the element untouched, yet the focus-lost action still runs so that the
// overlay can go away.
TEST_F (ConnectableMenuTest, ClosingWithoutAChoiceWritesNothing)
{
    auto element = IndexElement::make ({ "A", "B" });
    auto widget = make (element);
    widget->onItemChosen (-1);
    EXPECT_EQ (element->writes, 0);
    EXPECT_EQ (counter.focusLost, 1);
}

TEST_F (ConnectableMenuTest, TheElementsValueMovesTheHighlight)
{
    auto element = IndexElement::make ({ "A", "B", "C" });
    auto widget = make (element);
    // Set after the overlay is built, so this tests following a change rather than the initial
    // state: value 2 is id 3, found in row 2.
    element->setValue (2.0);
    EXPECT_EQ (widget->getOverlay().getList().getHighlightedRow(), 2);
}

// Above the limit the menu is left empty rather than cut short: 5000 positions give no rows, while
// 4096 are still all shown.
TEST_F (ConnectableMenuTest, TooManyPositionsGiveAnEmptyMenu)
{
    std::vector<juce::String> texts (5000, "x");
    auto widget = make (IndexElement::make (texts));
    EXPECT_EQ (widget->getOverlay().getList().getNumRows(), 0);

    std::vector<juce::String> cap (4096, "y");
    auto capped = make (IndexElement::make (cap));
    EXPECT_EQ (capped->getOverlay().getList().getNumRows(), 4096);
}
