/*
 * Feeds hand-made mouse events straight into the handlers of knobs, number fields and combo boxes,
 * then checks the widget's value and what reached the element. A press has to come before a drag
 * or release, because it stores the down position that later events carry. The scripted element's
 * log gives the order of gesture begins, values and ends, which is how the tests tell one gesture
 * from several.
 */
#include "MouseWidgetFakes.h"

#include "ui/widgets/ConnectableEditNumberSlider.h"
#include "ui/widgets/ConnectableKnob.h"
#include "ui/widgets/ExtendedComboBox.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's own single step of the message loop (modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace vantor::test;

namespace
{
// Mouse events of the main mouse source at component positions.
struct Mouse
{
    explicit Mouse (juce::Component& c) : component (c) {}

    // The component is both the receiver and the originator, so positions are in its own
    // coordinates. Event time and press time are equal, which means a drag carries no elapsed
    // time.
    juce::MouseEvent event (juce::Point<float> at, juce::Point<float> downAt, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, now, downAt, now, clicks, false);
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Kept for the drags and the release that follow, whose distance is measured from here.
        downAt = at;
        component.mouseDown (event (at, at, mods));
    }

    void drag (juce::Point<float> to)
    {
        component.mouseDrag (event (to, downAt, juce::ModifierKeys::leftButtonModifier));
    }

    // No button is down any more at mouse up, hence the empty modifiers.
    void release (juce::Point<float> at) { component.mouseUp (event (at, downAt, juce::ModifierKeys())); }

    juce::Component& component;
    juce::Point<float> downAt;
};
} // namespace

TEST (MouseInteraction, KnobFullRangeIsA250PixelDragInOneGesture)
{
    FakeAssetMap assets;
    assets.painters["knob"] = std::make_shared<FilmStripMemoryPainter> (numberedStrip (128, 40, 40), 128);
    auto element = ScriptedElement::make ({ 0.0, 1.0 }, 0.001);
    ConnectableKnob::Data data;
    data.filmStrip = "knob";
    ConnectableKnob knob (absoluteBounds (40, 40), data, assets, elementsOf ({ { "Data", element } }));
    knob.setSize (40, 40);

    auto& slider = knob.getKnob();
    Mouse mouse (slider);
    // Up increases the value from its initial 0: 200 to 75 is 125 pixels, half of 250, so 0.5. The
    // later move to -50 makes the full 250 pixels and reaches 1.0.
    mouse.press ({ 20.0f, 200.0f });
    mouse.drag ({ 20.0f, 75.0f });
    EXPECT_NEAR (slider.getValue(), 0.5, 1.0e-9);
    EXPECT_TRUE (slider.isTouched());

    // While held, the host moves the element: the text follows, the knob stays under the hand.
    element->echoes = false;
    // The host's change is announced whatever `echoes` says; that flag only stops the knob's own
    // writes from coming back.
    element->hostSets (0.1);
    EXPECT_NEAR (slider.getValue(), 0.5, 1.0e-9);
    EXPECT_EQ (slider.valueText.get(), "0.10");
    element->echoes = true;

    mouse.drag ({ 20.0f, -50.0f });
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0);
    mouse.release ({ 20.0f, -50.0f });
    EXPECT_FALSE (slider.isTouched());

    ASSERT_GE (element->log.size(), 3);
    EXPECT_EQ (element->log[0], "begin");
    EXPECT_EQ (element->log[element->log.size() - 1], "end");
    // Searching from index 1 finds no second begin, so both drags belonged to the same gesture.
    EXPECT_EQ (element->log.indexOf ("begin", false, 1), -1);
}

TEST (MouseInteraction, AltClickRestoresTheDefaultWithoutAGesture)
{
    FakeAssetMap assets;
    auto element = ScriptedElement::make();
    element->defaultValue = 0.75;
    element->value = 0.2;
    ConnectableKnob::Data data;
    ConnectableKnob knob (absoluteBounds (40, 40), data, assets, elementsOf ({ { "Data", element } }));
    knob.setSize (40, 40);

    Mouse mouse (knob.getKnob());
    mouse.press ({ 5.0f, 5.0f },
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    // The reset is not written during the press itself; it arrives through the message queue.
    EXPECT_TRUE (element->log.isEmpty());
    // Steps the queue until the write shows up, giving up after ten steps so a lost reset fails
    // the test instead of hanging it.
    for (int i = 0; i < 10 && element->log.isEmpty(); ++i)
        juce::dispatchNextMessageOnSystemQueue (true);

    EXPECT_EQ (element->log, juce::StringArray ({ "value 0.7500" }));
    EXPECT_FALSE (knob.getKnob().isTouched());
}

TEST (MouseInteraction, DisabledKnobIgnoresPresses)
{
    FakeAssetMap assets;
    auto element = ScriptedElement::make();
    ConnectableKnob::Data data;
    ConnectableKnob knob (absoluteBounds (40, 40), data, assets, elementsOf ({ { "Data", element } }));
    knob.setSize (40, 40);
    knob.getKnob().setEnabled (false);

    Mouse mouse (knob.getKnob());
    // The press goes directly to mouseDown, so the knob itself has to turn it down.
    mouse.press ({ 5.0f, 5.0f });
    EXPECT_FALSE (knob.getKnob().isTouched());
    EXPECT_TRUE (element->log.isEmpty());
}

TEST (MouseInteraction, EditNumberSliderDragsByItsStepPerPixel)
{
    FakeAssetMap assets;
    auto element = ScriptedElement::make ({ 0.0, 1.0 }, 0.01);
    element->value = 0.5;
    ConnectableEditNumberSlider::Data data;
    ConnectableEditNumberSlider field (absoluteBounds (60, 20), data, assets, elementsOf ({ { "Data", element } }));
    field.setSize (60, 20);

    auto& slider = field.getSlider();
    Mouse mouse (slider);

    // A press that changes nothing (a click, each click of the double click that opens the text entry) tells
    // the host of no gesture.
    for (int click = 0; click < 2; ++click)
    {
        mouse.press ({ 10.0f, 100.0f });
        // A move of 0.4 pixel is too small to change the value.
        mouse.drag ({ 10.0f, 100.4f });
        mouse.release ({ 10.0f, 100.4f });
    }
    EXPECT_TRUE (element->log.isEmpty()) << element->log.joinIntoString (", ");

    mouse.press ({ 10.0f, 100.0f });
    EXPECT_TRUE (element->log.isEmpty()) << "the gesture begins with the first change";
    // 30 pixels up at 0.01 per pixel add 0.3 to 0.5.
    mouse.drag ({ 10.0f, 70.0f });
    EXPECT_NEAR (element->value, 0.8, 1.0e-6);

    // 80 pixels would give 1.3, which is held at the maximum of 1.0. The next drag to 90 pixels
    // leaves the value at 1.0 and so adds no entry to the log.
    mouse.drag ({ 10.0f, 20.0f });
    EXPECT_DOUBLE_EQ (element->value, 1.0);
    mouse.drag ({ 10.0f, 10.0f });
    mouse.release ({ 10.0f, 10.0f });

    EXPECT_EQ (element->log, juce::StringArray ({ "begin", "value 0.8000", "value 1.0000", "end" }))
        << "one gesture for the drag";
}

TEST (MouseInteraction, EditNumberSliderAltClickSetsTheClampedResetValue)
{
    EditNumberSlider slider ("n", 0);
    slider.setSize (60, 20);
    slider.setRange (1.0f, 100.0f, 1.0f);
    slider.setValue (50.0f, false);

    Mouse mouse (slider);
    mouse.press ({ 5.0f, 50.0f },
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    // The result is the lower end of the 1..100 range.
    EXPECT_FLOAT_EQ (slider.getValue(), 1.0f);

    // The drag continues from the reset value: 10 pixels at step 1 give 1 + 10 = 11, where the old
    // value of 50 would have led to 60.
    mouse.drag ({ 5.0f, 40.0f });
    EXPECT_FLOAT_EQ (slider.getValue(), 11.0f);
}

TEST (MouseInteraction, RightClickWithoutHandlerLeavesTheMenuClosed)
{
    ExtendedComboBox box ("b", ExtendedComboBox::Style::standard, -1, juce::Colours::white, juce::Font (13.0f));
    box.setSize (100, 20);
    box.addItem ("one", 1);

    struct Handler : RightClickListener
    {
        void rightClicked (juce::ComboBox&) override { ++count; }
        int count = 0;
    } handler;

    Mouse mouse (box);
    mouse.press ({ 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (box.isPopupActive());

    box.setRightClickHandler (&handler);
    // With a handler set, the click goes to it, and the menu stays closed in this case too.
    mouse.press ({ 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (handler.count, 1);
    EXPECT_FALSE (box.isPopupActive());
}
