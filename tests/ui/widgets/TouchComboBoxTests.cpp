/*
 * Drives the touch combo box through its key, encoder, tap and focus entry points, first alone and
 * then bound to a data element. The plain box gets a launcher that merely records menus, so a test
 * plays the user by calling the recorded menu's callback. Touch and throttle delays run on a
 * manual timer service that moves when a test advances it. In the plain fixture a value is the
 * item id minus one, while the bound box uses values equal to the ids.
 */
#include "FakeAssets.h"
#include "IndexElement.h"

#include "ui/widgets/TouchConnectableComboBox.h"

#include <gtest/gtest.h>

using vantor::test::FakeAssets;
using vantor::test::IndexElement;

namespace
{
// Keeps launched menus alive so that a test can choose from them later. Dismissing is only counted
// and does not call back into the box.
class RecordingLauncher : public MenuLauncher
{
public:
    void launchMenu (std::shared_ptr<Menu> menu) override { launched.push_back (std::move (menu)); }
    void dismissMenu() override { ++dismissals; }
    std::vector<std::shared_ptr<Menu>> launched;
    int dismissals = 0;
};

std::vector<juce::String> numbered (int n)
{
    std::vector<juce::String> texts;
    for (int i = 1; i <= n; ++i)
        texts.push_back ("Item " + juce::String (i));
    return texts;
}

// The plain box with its own launcher: item ids 1.., value = id - 1, numbers typed from 1.
class ComboTest : public ::testing::Test
{
protected:
    // Edits are collected separately from `value`, because confirming a number can report an edit
    // that leaves the value unchanged.
    ComboTest()
    {
        box.setBounds (0, 0, 300, 80);
        page.setBounds (0, 0, 400, 200);
        page.setVisible (true);
        page.addAndMakeVisible (box);
        box.valueEdited.connect ([this] (const unsigned& v) { edits.push_back (v); });
        box.menuRequested.connect ([this] { ++requests; });
    }

    // Rebuilds the list in the order the box needs: items first, then the notice that they
    // changed, then the selection. Calling it again replaces the earlier items.
    void fill (int n)
    {
        box.clearItems();
        for (int i = 0; i < n; ++i)
            box.addItem ("Item " + juce::String (i + 1), i + 1);
        box.itemsChanged();
        box.updateSelection();
    }

    void type (std::initializer_list<int> keys)
    {
        for (int k : keys)
            box.hwKeyPressed (k);
    }

    ManualTouchTimerService timers;
    // Declared before the box, so the manual timers are in place when the box is built and remain
    // until it is gone. The launcher also precedes the box, which takes its address.
    ScopedTouchTimerService scope { timers };
    RecordingLauncher launcher;
    juce::Component page;
    TouchComboBox<unsigned> box { &launcher, "List", false, 1, -1,    20.0f,
                                  34.0f,     1,      1,     1, false, juce::Colour (93, 213, 167),
                                  true,      false };
    std::vector<unsigned> edits;
    int requests = 0;
};
} // namespace

TEST_F (ComboTest, TheKeypadTypesItemNumbersFromOne)
{
    fill (12);
    // The keypad counts from one, so 12 selects value 11.
    type ({ 1, 2, HWFocusable::confirmKey });
    EXPECT_EQ (box.value.get(), 11u);
    EXPECT_EQ (box.getInternalComboBox().getSelectedItemIndex(), 11);
    EXPECT_FALSE (box.isEditingNumber());

    // There is no item 99. The value ends at 11, the last one, and the confirmation is still
    // reported, which is the second 11 in `edits`.
    type ({ 9, 9, HWFocusable::confirmKey });
    EXPECT_EQ (box.value.get(), 11u);

    type ({ 1, 2, 3 }); // a third digit starts a new entry
    EXPECT_EQ (box.getEntryText(), "3");
    box.hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_EQ (box.value.get(), 2u);
    EXPECT_EQ (edits, (std::vector<unsigned> { 11, 11, 2 }));
}

TEST_F (ComboTest, ConfirmingWithNoItemsChangesNothing)
{
    // With an empty list even a value set beforehand must survive typing and turning.
    box.value.set (3);
    type ({ 4, HWFocusable::confirmKey });
    EXPECT_EQ (box.value.get(), 3u);
    EXPECT_TRUE (edits.empty());
    EXPECT_FALSE (box.isEditingNumber());

    box.hwEncoderStepUp (false);
    EXPECT_EQ (box.value.get(), 3u);
}

TEST_F (ComboTest, TheEncoderSkipsDisabledItemsAndStopsAtTheEnds)
{
    fill (5);
    box.value.set (1);
    // Ids are one above the values, so id 3 is value 2, and the step from 1 lands on 3.
    box.getMenu()->root->findItem (3)->enabled = false; // value 2

    box.hwEncoderStepUp (false);
    EXPECT_EQ (box.value.get(), 3u);

    box.getMenu()->root->findItem (5)->enabled = false;
    box.hwEncoderStepUp (false);
    EXPECT_EQ (box.value.get(), 3u); // the disabled last item leaves it
    // Ten steps down from 3 stop at 0 and do not wrap round.
    box.hwEncoderTurned (-10, false);
    EXPECT_EQ (box.value.get(), 0u);
}

TEST_F (ComboTest, ThrottledEncoderStepsCollapse)
{
    fill (8);
    box.encoderThrottleEnabled = true;
    box.encoderThrottleSeconds = 0.1f;
    box.hwEncoderStepUp (false);
    box.hwEncoderStepUp (false);
    box.hwEncoderStepUp (false);
    // The first step acts at once; the other two wait for the 0.1 second interval and are then
    // applied together, giving 1 + 2 = 3.
    EXPECT_EQ (box.value.get(), 1u);
    timers.advance (100);
    EXPECT_EQ (box.value.get(), 3u);
}

TEST_F (ComboTest, DoubleTapAndLongPressOpenTheMenu)
{
    fill (3);
    box.value.set (2);
    box.touchDoubleTapped();
    ASSERT_EQ (launcher.launched.size(), 1u);
    EXPECT_TRUE (box.menuOpen.get());
    // The menu marks the current item by id, so value 2 shows as id 3.
    EXPECT_EQ (launcher.launched[0]->selectedId.get(), 3);

    box.touchDoubleTapped(); // already open
    EXPECT_EQ (launcher.launched.size(), 1u);

    // Plays the user's choice: id 1 sets value 0 and closes the menu, which allows it to be opened
    // again.
    launcher.launched[0]->onChosen (1);
    EXPECT_EQ (box.value.get(), 0u);
    EXPECT_FALSE (box.menuOpen.get());

    // The call with false opens nothing; the one with true does.
    box.touchLongPressed (false);
    EXPECT_EQ (launcher.launched.size(), 1u);
    box.touchLongPressed (true);
    EXPECT_EQ (launcher.launched.size(), 2u);
    // An id of -1 means nothing was chosen, so the value stays.
    launcher.launched[1]->onChosen (-1);
    EXPECT_EQ (box.value.get(), 0u);

    box.setEnabled (false);
    box.touchDoubleTapped();
    EXPECT_EQ (launcher.launched.size(), 2u);
    EXPECT_NEAR (box.getAlpha(), 0.3f, 0.01f);
    // A disabled box also lets touches pass, as no point hits it.
    EXPECT_FALSE (box.hitTest (5, 5));
}

TEST_F (ComboTest, ALongPressFromGesturesArrivesAfterOneSecond)
{
    fill (3);
    box.getGestures().handlePress (TouchEvent::at (box, { 10, 10 }));
    // Time starts with the press and no release follows, so the menu opens at exactly 1000 ms.
    timers.advance (999);
    EXPECT_TRUE (launcher.launched.empty());
    timers.advance (1);
    EXPECT_EQ (launcher.launched.size(), 1u);
}

TEST_F (ComboTest, RebuildingTheItemsWhileTheMenuIsOpenDismissesIt)
{
    fill (3);
    box.showMenu();
    // The launcher does not report back, so the box has to clear `menuOpen` itself; otherwise the
    // next showMenu would be ignored as already open.
    fill (4);
    EXPECT_EQ (launcher.dismissals, 1);
    EXPECT_FALSE (box.menuOpen.get());
    box.showMenu();
    EXPECT_EQ (launcher.launched.size(), 2u);
}

TEST_F (ComboTest, LayoutFollowsTheStyle)
{
    fill (3);
    // Style 1: header band, arrow right, text area 69.5 % of the height.
    EXPECT_EQ (box.getHeaderLabel().getBounds(), juce::Rectangle<int> (0, 0, 300, 18));
    // 80 * 0.286 = 22.88, cut to 22, which puts the arrow at x = 300 - 33 = 267 and y = 40.
    const int c = (int) (80 * 0.286f);
    EXPECT_EQ (box.getArrow().getBounds(), juce::Rectangle<int> (300 - c * 3 / 2, 80 * 509 / 1000, c, c));
    // Multiplying first matters in integers: 80 * 695 / 1000 = 55, while 695 / 1000 alone would be
    // 0. The text area is then at (5, 27) with a size of 257 x 51.
    const int g = 80 * 695 / 1000;
    EXPECT_EQ (box.getInternalComboBox().getBounds(),
               juce::Rectangle<int> (c / 4, 80 - g + 2, box.getArrow().getX() - c / 4 - c / 4, g - 4));

    box.setStyle (6);
    EXPECT_FALSE (box.getArrow().isVisible());
    // Without an arrow the inner box takes the whole height less 2 pixels at top and bottom, and
    // the width less 10 at the left.
    EXPECT_EQ (box.getInternalComboBox().getBounds(), juce::Rectangle<int> (40 / 4, 2, 300 - 10, 76));
}

TEST_F (ComboTest, FocusColoursTheArrowAndLosingItDropsTheEntry)
{
    fill (3);
    box.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (box.getArrow().getLineColour(), juce::Colours::white);
    EXPECT_TRUE (box.hasHWFocus());
    box.hwKeyPressed (2);
    EXPECT_TRUE (box.isEditingNumber());
    // The entry is dropped unconfirmed, so a half-typed number does not linger until the box is
    // focused again.
    box.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (box.isEditingNumber());
    EXPECT_EQ (box.getArrow().getLineColour(), juce::Colour (52, 53, 53));
}

// ---- the data-bound box ----

namespace
{
class BoundComboTest : public ::testing::Test
{
protected:
    // The combo goes first, while the page it sits on and the assets it was given still exist.
    ~BoundComboTest() override { combo.reset(); }

    // Replaces an earlier combo, so a reference from a previous call is no longer valid
    // afterwards. A null element is passed on as it is.
    TouchConnectableComboBox& make (ElementPtr e)
    {
        TouchConnectableComboBox::Data data;
        data.textStyle.colour = juce::Colour (10, 20, 30);
        ElementMap map;
        map.elements["Data"] = e;
        map.handleElements = { e };
        BoundsData bounds;
        bounds.bounds = { 0.0f, 0.0f, 200.0f, 60.0f };
        combo = std::make_unique<TouchConnectableComboBox> (bounds, data, assets, map);
        page.addAndMakeVisible (*combo);
        return *combo;
    }

    juce::Component page;
    FakeAssets assets;
    std::unique_ptr<TouchConnectableComboBox> combo;
};
} // namespace

TEST_F (BoundComboTest, ItemsComeFromTheElementAndEmptyTextsShowADash)
{
    auto element = IndexElement::make ({ "Sine", "", "Saw" }, "Wave");
    element->value = 2.0;
    auto& c = make (element);
    auto& box = c.getBox();

    ASSERT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (1), "-");
    EXPECT_EQ (box.getListName(), "WAVE");
    // The element's index 2 becomes 3 in the box, because the bound box counts from one.
    EXPECT_EQ (box.value.get(), 3u);
    EXPECT_EQ (box.getInternalComboBox().getText(), "Saw");
    EXPECT_EQ (box.getInternalComboBox().findColour (juce::ComboBox::textColourId), juce::Colour (10, 20, 30));
    EXPECT_EQ (box.getStyle(), 6);
}

TEST_F (BoundComboTest, ElementAndBoxFollowEachOther)
{
    auto element = IndexElement::make (numbered (12), "Program");
    auto& c = make (element);
    auto& box = c.getBox();

    element->setValue (4.0);
    EXPECT_EQ (box.getInternalComboBox().getSelectedItemIndex(), 4);

    box.hwKeyPressed (1);
    box.hwKeyPressed (2);
    box.hwKeyPressed (HWFocusable::confirmKey);
    // Typing 12 has to arrive as index 11 in the element, undoing the offset between box and
    // element.
    EXPECT_EQ (element->getValue(), 11.0);

    element->rename ("Patch");
    EXPECT_EQ (box.getListName(), "PATCH");
    // The name is used in two places, the header and the menu's root, and a rename must update
    // both in upper case.
    EXPECT_EQ (box.getMenu()->root->text, "PATCH");

    // The element still holds 11 here, past the end of the two remaining items, and the box has to
    // cope with that.
    element->setTexts (numbered (2));
    EXPECT_EQ (box.getNumItems(), 2);
}

TEST_F (BoundComboTest, MenusAndEncoderAreLeftToTheOwner)
{
    auto& box = make (IndexElement::make (numbered (3))).getBox();
    int requests = 0;
    box.menuRequested.connect ([&] { ++requests; });
    box.touchDoubleTapped();
    box.hwEncoderStepUp (false);
    // The double tap and the encoder step each ask the owner for the menu; the box opens none
    // itself and does not step its value.
    EXPECT_EQ (requests, 2);
    EXPECT_FALSE (box.menuOpen.get());
}

TEST_F (BoundComboTest, AMissingElementGivesAnEmptyBox)
{
    auto& box = make (nullptr).getBox();
    EXPECT_EQ (box.getNumItems(), 0);
    // Typing and confirming must get by without an element to write to.
    box.hwKeyPressed (1);
    box.hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_EQ (box.getNumItems(), 0);
}

namespace
{
// Counts nearly opaque pixels whose channels each differ from the colour by less than 8, which
// tolerates slight blending at edges.
int pixelsNear (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) < 8
                && std::abs (p.getGreen() - colour.getGreen()) < 8 && std::abs (p.getBlue() - colour.getBlue()) < 8)
                ++count;
        }
    return count;
}
} // namespace

TEST_F (ComboTest, ATypedNumberIsDrawnInRedAndTheFrameMarksTurnRedWithFocus)
{
    fill (12);
    auto paintBox = [&]
    {
        juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics g (image);
        // Calls paint directly, so child components are not drawn and the red found must come from
        // the box itself.
        box.paint (g);
        return image;
    };

    // The reds differ by 49 in the red channel, far more than the tolerance, so one is not counted
    // as the other.
    const juce::Colour entryRed (183, 28, 43), focusRed (232, 31, 64);
    EXPECT_EQ (pixelsNear (paintBox(), entryRed), 0);
    EXPECT_EQ (pixelsNear (paintBox(), focusRed), 0);

    // Left unconfirmed, because the entry colour belongs to a number still being typed.
    box.hwKeyPressed (7);
    EXPECT_GT (pixelsNear (paintBox(), entryRed), 0);

    box.grabHWFocus();
    EXPECT_GT (pixelsNear (paintBox(), focusRed), 0);
}
