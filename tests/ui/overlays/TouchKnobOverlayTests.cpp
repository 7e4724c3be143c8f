/*
 * Builds each kind of value overlay around one fake element and checks the control it creates, its
 * input handling and its drawing. The fixture's make() wires element, empty asset map, actions and
 * support into a new overlay. From there values travel both ways: setting the element notifies the
 * control, while encoder turns, drags and resets on the control write to the element. Tests read
 * the result from the element's value and gesture counters, from focusLost, which counts requests
 * to close, or from pixels of a rendered image.
 */
#include "ui/overlays/TouchConnectableKnobOverlay.h"

#include <gtest/gtest.h>

namespace
{
using Data = TouchConnectableKnobOverlayData;
using KnobOverlay = TouchKnobWithHeaderOverlay<double, double>;
using BarOverlay = TouchHorizontalBarSliderOverlay<double, double>;

// An element over 0..1 with a dB text, counting its gestures.
class GainElement : public SimpleBaseNumericDataModelElement
{
public:
    ElementRange getDisplayRange() override { return { 0.0, 1.0 }; }
    ElementRange getValueRange() override { return { 0.0, 1.0 }; }
    // Index 0 is the fine increment and any other index the coarse one; the control takes them
    // over as fineStep and step.
    double getIncrement (int which) override { return which == 0 ? 0.01 : 0.1; }
    double getDefaultValue() override { return 0.0; }
    juce::String getTextForValue (double v) override { return juce::String (v, 3); }
    double getValueForText (juce::String text) override { return text.getDoubleValue(); }
    juce::String getName() override { return "Level"; }
    double getValue() override { return value; }
    void setValue (double v) override
    {
        // The value is stored before the listeners are told, so a listener that reads getValue()
        // in its callback gets the new one.
        value = v;
        notifyListeners (&ElementListener::valueChanged);
    }
    // Begins and ends are counted apart, so a gesture that is opened but not closed shows up as
    // unequal counters.
    void setGestureActive (bool active) override { (active ? begins : ends)++; }
    bool isValid() override { return true; }
    bool isEnabled() override { return true; }
    bool canGetTextForValue() override { return true; }
    bool canGetValueForText() override { return true; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

    double value = 0.0;
    int begins = 0;
    int ends = 0;
};

// An asset map that finds nothing: lookups give a null image or a null painter, so no overlay
// built here can depend on a registered picture.
class NoAssets : public AssetMap
{
public:
    void registerImage (const juce::String&, const juce::File&) override {}
    void registerFilmStrip (int, const juce::String&, const juce::File&) override {}
    juce::Image findImage (const juce::String&) override { return {}; }
    std::shared_ptr<FilmStripPainter::SharedInterface> findPainter (const juce::String&) override { return nullptr; }
};

class KnobOverlayTest : public ::testing::Test
{
protected:
    // Makes an overlay of the given type. It is given references to fixture members and an action
    // that captures the fixture, so it must not outlive the test; the tests keep it in a local or
    // a temporary.
    std::unique_ptr<TouchConnectableKnobOverlay> make (Data::OverlayType type, int scaleType = TouchSliderTypes::Linear)
    {
        Data data;
        data.overlayType = type;
        data.scaleType = (TouchSliderTypes::ScaleTypes) scaleType;
        ElementMap map;
        // The same element is entered twice, under the name "Data" and in the list of handle
        // elements.
        map.elements["Data"] = element;
        map.handleElements = { element };
        TouchOverlayActionList actions { { TouchOverlayData::FocusLost,
                                           [this] (const juce::Component*) { ++focusLost; } } };
        BoundsData bounds;
        // The area is 1280 by 800; the centred position and the fader heights expected below
        // follow from it.
        bounds.bounds = { 0.0f, 0.0f, 1280.0f, 800.0f };
        return std::make_unique<TouchConnectableKnobOverlay> (bounds, data, assets, map, actions, support);
    }

    // What a fader of that kind shows with the value at the top, and its cap.
    static juce::Image render (TouchSliderOverlayControl& control)
    {
        // The image has exactly the control's size, so image coordinates are control coordinates
        // and no offset is needed when a pixel is checked.
        juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
        juce::Graphics g (image);
        control.paint (g);
        return image;
    }

    std::shared_ptr<GainElement> element = std::make_shared<GainElement>();
    NoAssets assets;
    NullOverlaySupport support;
    int focusLost = 0;
};

template <typename T>
bool is (TouchSliderOverlayControl& c)
{
    // Casting the pointer gives null for another type, where casting the reference would throw.
    return dynamic_cast<T*> (&c) != nullptr;
}
} // namespace

TEST (FaderOverlayImages, TheThreeCapsAreCompiledIn)
{
    EXPECT_EQ (TouchFaderOverlay::faderCapImage().getBounds(), juce::Rectangle<int> (0, 0, 73, 77));
    EXPECT_EQ (TouchFaderOverlay::thresholdArrowImage().getBounds(), juce::Rectangle<int> (0, 0, 106, 61));
    EXPECT_EQ (TouchFaderOverlay::minimalCapImage().getBounds(), juce::Rectangle<int> (0, 0, 110, 18));
}

TEST_F (KnobOverlayTest, EachOverlayTypeBuildsItsControl)
{
    // The temporary overlay lives until the end of the full expression, so the control reference
    // is still valid inside is().
    EXPECT_TRUE (is<KnobOverlay> (make (Data::KnobWithHeader)->getControl()));
    EXPECT_TRUE (is<BarOverlay> (make (Data::HorizontalBarSlider)->getControl()));
    EXPECT_TRUE (is<TouchFaderCapGenericOverlay> (make (Data::FaderCapGeneric)->getControl()));
    EXPECT_TRUE (is<TouchFaderCapMidiOverlay> (make (Data::FaderCapMidi)->getControl()));
    EXPECT_TRUE (is<TouchFaderCapVolumeOverlay> (make (Data::FaderCapVolume)->getControl()));
    EXPECT_TRUE (is<TouchFaderThresholdArrowOverlay> (make (Data::FaderThresholdArrow)->getControl()));
    EXPECT_TRUE (is<TouchFaderCapMinimalOverlay> (make (Data::FaderCapMinimal)->getControl()));
    // A value outside the enumeration falls back to the knob with header.
    EXPECT_TRUE (is<KnobOverlay> (make ((Data::OverlayType) 99)->getControl()));

    // The plain slider is kept in a local because two checks look at the same control.
    auto slider = make (Data::Slider);
    EXPECT_EQ (slider->getControl().getPainter(), nullptr);
    EXPECT_FALSE (is<ControlWithHeader> (slider->getControl()));
}

TEST_F (KnobOverlayTest, TheControlIsCentredAndFollowsTheElement)
{
    auto overlay = make (Data::KnobWithHeader);
    auto& control = overlay->getControl();
    // A 496 square centred in 1280 by 800 starts at (1280 - 496) / 2 = 392 and (800 - 496) / 2 =
    // 152.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (392, 152, 496, 496));
    EXPECT_EQ (dynamic_cast<ControlWithHeader&> (control).getHeaderText(), "Level");
    EXPECT_DOUBLE_EQ (control.step, 0.1);
    EXPECT_DOUBLE_EQ (control.fineStep, 0.01);

    element->setValue (0.3);
    EXPECT_DOUBLE_EQ (control.value.get(), 0.3);

    // Two coarse steps of 0.1 lead from 0.3 to 0.5. Both belong to one turn, so they make one
    // gesture with one begin and one end.
    control.hwEncoderTurned (2, false);
    EXPECT_NEAR (element->value, 0.5, 1.0e-12);
    EXPECT_EQ (element->begins, 1);
    EXPECT_EQ (element->ends, 1);
}

TEST_F (KnobOverlayTest, DigitsAreSwallowedAndConfirmRunsFocusLost)
{
    auto overlay = make (Data::KnobWithHeader);
    auto& control = overlay->getControl();
    control.setVisible (true);
    // Runs through the digits up to and including the sign key. None may start typing, change the
    // element or ask to close.
    for (int key = 0; key <= HWFocusable::signKey; ++key)
        control.hwKeyPressed (key);
    EXPECT_FALSE (control.isTyping());
    EXPECT_DOUBLE_EQ (element->value, 0.0);
    EXPECT_EQ (focusLost, 0);

    control.hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_EQ (focusLost, 1);
}

TEST_F (KnobOverlayTest, FocusMovingElsewhereAsksToCloseButNotToItsOwnTarget)
{
    juce::Component other;
    // Locals are destroyed in reverse order, so a target declared before the overlay outlives the
    // control that is given its address.
    TouchTarget target (TouchGesturesProcessor::allGestures);
    auto overlay = make (Data::KnobWithHeader);
    auto& control = overlay->getControl();
    control.setTouchTarget (&target);

    // Focus that passes to the control's own target stays with the overlay, so only the move to an
    // unrelated component counts.
    control.handleFocusLeaving (&target);
    EXPECT_EQ (focusLost, 0);
    control.handleFocusLeaving (&other);
    EXPECT_EQ (focusLost, 1);
}

TEST_F (KnobOverlayTest, TheVolumeFaderResetsToZeroDecibels)
{
    auto overlay = make (Data::FaderCapVolume, TouchSliderTypes::SquareLaw);
    auto& control = overlay->getControl();
    // The optional is asserted before it is dereferenced, since other fader kinds leave it empty,
    // as the last check of this test shows.
    ASSERT_TRUE (control.resetValue.has_value());
    EXPECT_NEAR (*control.resetValue, 0.70795, 1.0e-5);

    control.resetToDefault();
    // The element's own default is 0.0, so reaching 0.70795 proves that the reset value takes
    // precedence over it.
    EXPECT_NEAR (element->value, 0.70795, 1.0e-5);
    // The volume fader makes its own text here: the element's getTextForValue() would give "0.708"
    // without a unit.
    EXPECT_EQ (control.getValueText(), "0.00dB");

    EXPECT_FALSE (make (Data::FaderCapGeneric)->getControl().resetValue.has_value());
}

TEST_F (KnobOverlayTest, AFaderDragsOverItsHeightLessTheCap)
{
    auto overlay = make (Data::FaderCapGeneric);
    auto& control = overlay->getControl();
    // The cap is 77 pixels high and has to stay on the track, which leaves 496 - 77 = 419 pixels
    // of travel.
    EXPECT_EQ (control.getDragLengthInPixels(), 496 - 77);

    // A fader not taller than its cap still drags over one pixel.
    control.setSize (100, 60);
    EXPECT_EQ (control.getDragLengthInPixels(), 1);
    // With height and cap equal the difference is 0, which would leave no length to divide a drag
    // by.
    control.setSize (100, 77);
    EXPECT_EQ (control.getDragLengthInPixels(), 1);

    // 477 - 77 gives a round drag length of 400 pixels.
    control.setSize (100, 477);
    control.fineStep = 0.001;
    const auto e = TouchEvent::at (control, { 50, 400 });
    control.touchPressed (e);
    TouchDragInfo info;
    // Upward is negative. 200 of 400 pixels is half the range, so the value goes from 0.0 to 0.5.
    // The drag is a single move, hence the same offset and delta.
    info.offsetY = info.deltaY = -200;
    control.touchDragged (info);
    control.touchReleased (e);
    EXPECT_NEAR (element->value, 0.5, 1.0e-9);
}

TEST_F (KnobOverlayTest, EachFaderDrawsItsCapWhereTheValueIs)
{
    struct Case
    {
        Data::OverlayType type;
        juce::Image cap;
    };
    const Case cases[] = {
        { Data::FaderCapGeneric, TouchFaderOverlay::faderCapImage() },
        { Data::FaderCapMidi, TouchFaderOverlay::faderCapImage() },
        { Data::FaderCapVolume, TouchFaderOverlay::faderCapImage() },
        { Data::FaderThresholdArrow, TouchFaderOverlay::thresholdArrowImage() },
        { Data::FaderCapMinimal, TouchFaderOverlay::minimalCapImage() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.type);
        auto overlay = make (c.type);
        auto& control = overlay->getControl();
        // The cap is centred horizontally; its middle pixel is the one compared, with the cap's
        // position added to it.
        const int x = (control.getWidth() - c.cap.getWidth()) / 2;
        const juce::Point<int> inCap (c.cap.getWidth() / 2, c.cap.getHeight() / 2);
        const auto capPixel = c.cap.getPixelAt (inCap.x, inCap.y);
        // Only a fully opaque cap pixel appears unblended on the track, which is what makes the
        // exact colour comparisons below valid.
        ASSERT_EQ (capPixel.getAlpha(), 255);

        // Each pass sets both values itself, because the element is shared and still holds the
        // last value of the pass before.
        element->setValue (1.0);
        auto top = render (control);
        EXPECT_EQ (top.getPixelAt (x + inCap.x, 2 + inCap.y), capPixel);

        element->setValue (0.0);
        auto bottom = render (control);
        // The cap is drawn 2 pixels down from its nominal position at both ends. For the 77 pixel
        // cap in a height of 496 the top is 2 and the bottom 421, so it travels 419 pixels, the
        // same as the drag length.
        const int yBottom = control.getHeight() - c.cap.getHeight() + 2;
        EXPECT_EQ (bottom.getPixelAt (x + inCap.x, yBottom + inCap.y), capPixel);
        // The cap must also have left its old place, otherwise a fader that drew it at both ends
        // would pass.
        EXPECT_NE (bottom.getPixelAt (x + inCap.x, 2 + inCap.y), capPixel);
    }
}
