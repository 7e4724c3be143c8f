/*
 * Exercises a group of toggle buttons of which the one matching the group's value is on. The
 * Finger helper passes each press, drag and lift to the touched button and then to the group, in
 * that order, since the group has to settle the selection after the button has reacted. Choosing
 * by touch changes the value and emits an edit, while setting the value from code only reselects.
 * Other cases cover the cell layout, the caption and bracket styles, shared cells, touch targets
 * and the disabled state.
 */
#include "ui/overlays/TouchRadioButton.h"

#include <gtest/gtest.h>

namespace
{
using BoolRadio = TouchRadioButton<bool>;

// Delivers pointer events the way the windowing layer does: first to the component under the finger at the
// press (a button or a touch target), then to that component's mouse listeners in the order they joined.
class Finger
{
public:
    Finger (juce::Component& topLevel, BoolRadio& group) : window (topLevel), radio (group) {}

    // Remembers the component and the global press position, because every later event of the
    // gesture is expressed relative to both.
    void pressOn (juce::Component& c)
    {
        pressed = &c;
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        down = c.localPointToGlobal (centre).toInt();
        auto e = TouchEvent::at (c, centre, 0, down);
        if (auto* b = buttonOf (c))
            b->handleMouseDown (e);
        radio.handleRadioMouseDown (e);
    }

    // A position in the top-level component.
    void dragTo (juce::Point<float> p)
    {
        auto e = eventAt (p);
        // The button that was pressed keeps getting the events, wherever the finger is now.
        // Finding the item under the finger is therefore left to the group, which sees the same
        // event next.
        if (auto* b = buttonOf (*pressed))
            b->handleMouseDrag (e);
        radio.handleMouseDrag (e);
    }

    void liftAt (juce::Point<float> p)
    {
        auto e = eventAt (p);
        if (auto* b = buttonOf (*pressed))
            b->handleMouseUp (e);
        radio.handleMouseUp (e);
    }

    // Presses and lifts at the same spot. The centre is converted to window coordinates because
    // liftAt expects them, and eventAt converts it back.
    void tap (juce::Component& c)
    {
        pressOn (c);
        liftAt (window.getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat()));
    }

private:
    // Finds the button that should handle a touch: the component itself, or the item whose touch
    // target it is. For anything else the result is null and only the group sees the event.
    TouchDrawableButtonBase* buttonOf (juce::Component& c)
    {
        if (auto* b = dynamic_cast<TouchDrawableButtonBase*> (&c))
            return b;
        for (int i = 0; i < radio.getNumItems(); ++i)
            if (radio.getItemButton (i)->getTouchTarget() == &c)
                return radio.getItemButton (i);
        return nullptr;
    }

    TouchEvent eventAt (juce::Point<float> p)
    {
        return TouchEvent::at (*pressed, pressed->getLocalPoint (&window, p), 0, down);
    }

    juce::Component& window;
    BoolRadio& radio;
    juce::Component* pressed = nullptr;
    juce::Point<int> down;
};

// The "DECAY FROM" kind of group: "Start" (false, cell 0) and "End" (true, cell 1) holding true.
class RadioTest : public ::testing::Test
{
protected:
    RadioTest()
    {
        window.setBounds (0, 0, 500, 300);
        window.setVisible (true);
        radio.addItem ("Start", false, 0, {});
        radio.addItem ("End", true, 1, {});
        // Set after the items exist, so that End is selected at the start of each test and a tap
        // on Start is a real change.
        radio.value.set (true);
        radio.setBounds (10, 10, 220, 103);
        window.addAndMakeVisible (radio);
        radio.valueEdited.connect ([this] (const bool& v) { edits.push_back (v); });
    }

    TouchDrawableToggleButton& start() { return *radio.getItemButton (0); }
    TouchDrawableToggleButton& end() { return *radio.getItemButton (1); }
    juce::Point<float> centreOf (juce::Component& c)
    {
        return window.getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
    }

    juce::Component window;
    // Zero columns puts the items in one row; header style 1 shows both the caption and the
    // bracket.
    BoolRadio radio { 0, 1, "DECAY FROM", juce::Colour (88, 89, 91) };
    // Holds references to the window and the group, so it is declared after them.
    Finger finger { window, radio };
    std::vector<bool> edits;
};
} // namespace

TEST_F (RadioTest, OneRowWithCaptionAt220By103)
{
    EXPECT_EQ (radio.headerLabel.getBounds(), juce::Rectangle<int> (0, 0, 220, 14));
    EXPECT_EQ (radio.headerLabel.getParentComponent(), &radio);
    EXPECT_TRUE (radio.headerLabel.isVisible());
    EXPECT_EQ (radio.headerLabel.getText(), "DECAY FROM");
    EXPECT_NEAR (radio.headerLabel.getFont().getHeight(), 20.0f / 0.65746087f, 1.0e-3f);
    EXPECT_EQ (radio.headerLabel.findColour (juce::Label::textColourId), juce::Colour (85, 89, 91));

    // A margin of 3 on each side leaves 220 - 6 = 214, or 107 per item, so the second starts at 3
    // + 107 = 110. Vertically the items run from 26, below the caption and the upper line, to 103
    // - 3 = 100.
    EXPECT_EQ (start().getBounds(), juce::Rectangle<int> (3, 26, 107, 74));
    EXPECT_EQ (end().getBounds(), juce::Rectangle<int> (110, 26, 107, 74));
    EXPECT_FLOAT_EQ (radio.topBracketY(), 22.5f);
    EXPECT_FLOAT_EQ (radio.bottomBracketY(), 102.5f);

    // The faces carry the caption in upper case; the selected item shows its pressed face.
    auto* face = dynamic_cast<TouchTextImageComponent*> (start().getNormalFace());
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getText(), "START");
    EXPECT_EQ (face->getLineColour(), juce::Colour (128, 130, 133));
    EXPECT_TRUE (end().value.get());
    EXPECT_FALSE (start().value.get());
    EXPECT_TRUE (end().getPressedFace()->isVisible());
    EXPECT_TRUE (start().getNormalFace()->isVisible());
}

TEST_F (RadioTest, TheBracketLinesAreDrawnAboveAndBelowTheItems)
{
    const auto image = radio.createComponentSnapshot (radio.getLocalBounds());
    // The lines are centred on 22.5 and 102.5, so they fill pixel rows 22 and 102.
    EXPECT_EQ (image.getPixelAt (110, 22), juce::Colour (88, 89, 91));
    EXPECT_EQ (image.getPixelAt (110, 102), juce::Colour (88, 89, 91));
    EXPECT_EQ (image.getPixelAt (110, 18).getAlpha(), 0); // between the caption and the line
    // The ends bend toward the items.
    EXPECT_GT (image.getPixelAt (1, 25).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (1, 99).getAlpha(), 0);
}

TEST (TouchRadioButton, HeaderStylesChooseCaptionAndBracket)
{
    struct Case
    {
        int style;
        bool caption;
        bool bracket;
    };
    // Style 0 draws the bracket alone, 1 adds the caption, 2 has the caption alone. Both 3 and -1
    // give neither, so an unknown style is harmless to pass.
    for (const auto& c : { Case { 0, false, true }, Case { 1, true, true }, Case { 2, true, false },
                           Case { 3, false, false }, Case { -1, false, false } })
    {
        SCOPED_TRACE (c.style);
        BoolRadio radio (0, c.style, "CAPTION", juce::Colours::white);
        radio.addItem ("A", false, 0, {});
        radio.addItem ("B", true, 1, {});
        radio.setBounds (0, 0, 220, 103);
        // A style without a caption leaves the label out of the group altogether instead of hiding
        // it.
        EXPECT_EQ (radio.headerLabel.getParentComponent() == &radio, c.caption);

        const auto image = radio.createComponentSnapshot (radio.getLocalBounds());
        // One pixel in the lower line's row stands for the whole bracket.
        EXPECT_EQ (image.getPixelAt (110, 102).getAlpha() > 0, c.bracket);
    }
}

TEST (TouchRadioButton, AGridOfTwoColumnsPlacesThreeItemsInTwoRows)
{
    TouchRadioButton<TouchEnvelopeType> types (2, 0, {}, juce::Colours::white);
    types.addItem ("a", TouchEnvelopeType::AD, 0, {});
    types.addItem ("b", TouchEnvelopeType::AHDS, 1, {});
    types.addItem ("c", TouchEnvelopeType::ADSR, 2, {});
    types.setBounds (0, 0, 200, 300);
    // Three items in two columns need two rows: (200 - 6) / 2 = 97 wide and (300 - 6) / 2 = 147
    // high. Cell 2 wraps to column 0 of the second row, at y = 3 + 147 = 150.
    EXPECT_EQ (types.getItemButton (0)->getBounds(), juce::Rectangle<int> (3, 3, 97, 147));
    EXPECT_EQ (types.getItemButton (1)->getBounds(), juce::Rectangle<int> (100, 3, 97, 147));
    EXPECT_EQ (types.getItemButton (2)->getBounds(), juce::Rectangle<int> (3, 150, 97, 147));
}

TEST (TouchRadioButton, OneColumnStacksTheItems)
{
    TouchRadioButton<TouchEnvelopeType> types (1, 0, {}, juce::Colours::white);
    types.addItem ("a", TouchEnvelopeType::AD, 0, {});
    types.addItem ("b", TouchEnvelopeType::AHDS, 1, {});
    types.setBounds (0, 0, 106, 206);
    // The height is shared by the two rows: (206 - 6) / 2 = 100, so the second item starts at 103.
    EXPECT_EQ (types.getItemButton (0)->getBounds(), juce::Rectangle<int> (3, 3, 100, 100));
    EXPECT_EQ (types.getItemButton (1)->getBounds(), juce::Rectangle<int> (3, 103, 100, 100));
}

TEST_F (RadioTest, TouchingAnotherItemChoosesItOnce)
{
    finger.tap (start());
    EXPECT_FALSE (radio.value.get());
    EXPECT_TRUE (start().value.get());
    EXPECT_FALSE (end().value.get());
    // The button and the group both handled the press and the lift, yet there must be just one
    // edit.
    EXPECT_EQ (edits, std::vector<bool> { false });
    EXPECT_TRUE (start().getPressedFace()->isVisible());
    EXPECT_TRUE (end().getNormalFace()->isVisible());
}

TEST_F (RadioTest, TouchingTheSelectedItemChangesNothing)
{
    // A lone toggle button could switch itself off here; in a group the selected item has to stay
    // on.
    finger.tap (end());
    EXPECT_TRUE (radio.value.get());
    EXPECT_TRUE (end().value.get());
    EXPECT_FALSE (start().value.get());
    EXPECT_TRUE (edits.empty());
}

TEST_F (RadioTest, SlidingOntoAnotherItemChoosesTheOneLiftedOn)
{
    // Selects Start first, so that sliding to End is a change. This set emits no edit, which keeps
    // the list below down to the gesture's own.
    radio.value.set (false);
    finger.pressOn (start());
    finger.dragTo (centreOf (end()));
    // While the finger is down the pressed look follows it from item to item.
    EXPECT_TRUE (end().getShowsDown());
    EXPECT_FALSE (start().getShowsDown());
    finger.liftAt (centreOf (end()));
    EXPECT_TRUE (radio.value.get());
    EXPECT_EQ (edits, std::vector<bool> { true });
    EXPECT_TRUE (end().value.get());
    EXPECT_FALSE (start().value.get());
}

TEST_F (RadioTest, SlidingOutOfTheGroupReturnsThePressedLookAndChoosesNothing)
{
    finger.pressOn (start());
    // The group covers x 10 to 230 and y 10 to 113, so this point is outside it. The look goes
    // back to End, the item of the current value, rather than staying on the one first touched.
    finger.dragTo ({ 400.0f, 250.0f });
    EXPECT_EQ (radio.getPressedButton(), &end());
    EXPECT_TRUE (end().getShowsDown());
    EXPECT_FALSE (start().getShowsDown());
    finger.liftAt ({ 400.0f, 250.0f });
    EXPECT_TRUE (radio.value.get());
    EXPECT_TRUE (edits.empty());
    // The pressed button received the lift as well and must not have toggled itself on.
    EXPECT_FALSE (start().value.get());
}

TEST_F (RadioTest, SettingTheValueFromOutsideReselectsSilently)
{
    radio.value.set (false);
    EXPECT_TRUE (start().value.get());
    EXPECT_FALSE (end().value.get());
    EXPECT_FALSE (end().getShowsDown());
    // The button tracked as pressed moves along with the selection, even without a touch.
    EXPECT_EQ (radio.getPressedButton(), &start());
    EXPECT_TRUE (edits.empty());
}

TEST (TouchRadioButton, AValueOfNoItemLeavesEveryButtonOff)
{
    TouchRadioButton<TouchEnvelopeType> types (0, 0, {}, juce::Colours::white);
    types.addItem ("AD", TouchEnvelopeType::AD, 0, {});
    types.addItem ("AHDS", TouchEnvelopeType::AHDS, 1, {});
    // Selects a real item first, so the next line has something to switch off.
    types.value.set (TouchEnvelopeType::AHDS);
    types.value.set (TouchEnvelopeType::Pitch);
    // The group keeps a value it has no item for; it neither rejects it nor falls back to the old
    // one.
    EXPECT_EQ (types.value.get(), TouchEnvelopeType::Pitch);
    EXPECT_FALSE (types.getItemButton (0)->value.get());
    EXPECT_FALSE (types.getItemButton (1)->value.get());
}

TEST (TouchRadioButton, RepeatedValuesAreIgnoredAndASharedCellStaysHidden)
{
    BoolRadio radio (0, 0, {}, juce::Colours::white);
    radio.addItem ("A", false, 0, {});
    radio.addItem ("A again", false, 1, {});
    // The second item was dropped because its value was already taken, although its cell was free.
    EXPECT_EQ (radio.getNumItems(), 1);

    // A new value in an occupied cell is accepted. It counts as an item but not as a visible one,
    // and it gets the same bounds as the first.
    radio.addItem ("B", true, 0, {});
    EXPECT_EQ (radio.getNumItems(), 2);
    EXPECT_EQ (radio.getVisibleItemCount(), 1);
    radio.setBounds (0, 0, 106, 56);
    EXPECT_EQ (radio.getItemButton (1)->getBounds(), radio.getItemButton (0)->getBounds());
    EXPECT_FALSE (radio.getItemButton (1)->isVisible());

    // Showing the group again keeps one button per cell.
    radio.setVisible (false);
    radio.setVisible (true);
    EXPECT_TRUE (radio.getItemButton (0)->isVisible());
    EXPECT_FALSE (radio.getItemButton (1)->isVisible());

    // It still follows the value.
    radio.value.set (true);
    // A hidden button is still part of the selection.
    EXPECT_TRUE (radio.getItemButton (1)->value.get());
}

TEST_F (RadioTest, ATouchTargetChoosesItsItem)
{
    TouchTarget startTarget { TouchGesturesProcessor::allGestures };
    TouchTarget endTarget { TouchGesturesProcessor::allGestures };
    window.addAndMakeVisible (startTarget);
    window.addAndMakeVisible (endTarget);
    startTarget.setBounds (0, 150, 100, 100);
    endTarget.setBounds (100, 150, 100, 100);
    start().setTouchTarget (&startTarget);
    end().setTouchTarget (&endTarget);

    EXPECT_EQ (radio.getLeftmostTouchTarget(), &startTarget);
    EXPECT_EQ (radio.getTopmostTouchTarget(), &endTarget); // equal y: the later item's

    // The tap lands at (50, 200) in the window, below the group's own bounds, so the item is found
    // through its target and not by position within the group.
    finger.tap (startTarget);
    EXPECT_FALSE (radio.value.get());
    EXPECT_EQ (edits, std::vector<bool> { false });

    // Hiding the group hides the targets.
    radio.setVisible (false);
    EXPECT_FALSE (startTarget.isVisible());
    EXPECT_FALSE (endTarget.isVisible());
}

TEST_F (RadioTest, WithoutTargetsThereIsNoOutermostTarget)
{
    // With no target to compare, both searches answer null.
    EXPECT_EQ (radio.getLeftmostTouchTarget(), nullptr);
    EXPECT_EQ (radio.getTopmostTouchTarget(), nullptr);
}

TEST_F (RadioTest, ADisabledGroupIsFadedTakesNoTouchesAndHidesItsTargets)
{
    TouchTarget startTarget { TouchGesturesProcessor::allGestures };
    window.addAndMakeVisible (startTarget);
    // Only Start gets a target; End goes without one, and the group has to cope with the mix.
    start().setTouchTarget (&startTarget);

    radio.setEnabled (false);
    // JUCE stores a component's alpha in 8 bits, so 0.3 comes back only approximately.
    EXPECT_NEAR (radio.getAlpha(), 0.3f, 0.01f);
    // (50, 50) lies inside Start. A failed hit test lets the touch go to whatever is beneath the
    // group.
    EXPECT_FALSE (radio.hitTest (50, 50));
    EXPECT_FALSE (startTarget.isVisible());

    radio.setEnabled (true);
    EXPECT_FLOAT_EQ (radio.getAlpha(), 1.0f);
    EXPECT_TRUE (startTarget.isVisible());
    EXPECT_TRUE (start().isEnabled());
}

TEST (TouchRadioButton, WithoutItemsNothingIsLaidOutOrDrawn)
{
    BoolRadio radio (0, 1, "X", juce::Colours::white);
    radio.setBounds (0, 0, 220, 103);
    // Style 1 asks for caption and bracket, but without items the label gets no area and no line
    // is drawn.
    EXPECT_TRUE (radio.headerLabel.getBounds().isEmpty());
    const auto image = radio.createComponentSnapshot (radio.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (110, 102).getAlpha(), 0);
}
