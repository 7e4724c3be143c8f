/*
 * Tests knobs and sliders from their painters up to the widgets bound to a data element. Painter
 * tests draw into an image and check frames, radii and colours. Fixture tests mostly bind a widget
 * to a RangedElement, which stores the value, notifies its listeners and counts gestures, so both
 * directions can be checked: a drag has to reach the element within one gesture, and a change of
 * the element has to reach the control. The overlay test gives a control a recording support and
 * reads the calls back.
 */
#include "DataElementMap.h"
#include "FakeAssets.h"
#include "TestElement.h"

#include "ui/widgets/TouchConnectableKnob.h"
#include "ui/widgets/TouchConnectableSlider.h"

#include <gtest/gtest.h>

using vantor::test::dataMapOf;
using vantor::test::FakeAssets;
using vantor::test::TestElement;

namespace
{
// Records what a widget asks its overlay support to do.
class RecordingOverlaySupport : public NullOverlaySupport
{
public:
    // The call is stored and not passed on to the base class, so a test can count openings and
    // compare their arguments.
    void showOverlay (juce::Component* c, juce::Rectangle<int> area, bool modal) override
    {
        shown.push_back ({ c, area, modal });
    }
    void hideOverlay (juce::Component* c) override { hidden.push_back (c); }

    struct Shown
    {
        juce::Component* component;
        juce::Rectangle<int> area;
        bool modal;
    };
    std::vector<Shown> shown;
    std::vector<juce::Component*> hidden;
};

// An element with a settable range, increments and value text, counting its gestures.
class RangedElement : public TestElement
{
public:
    // Sets the fields directly instead of calling setValue(), so a new element starts at its lower
    // bound with no write counted and no listener told of a value.
    static std::shared_ptr<RangedElement> make (double low, double high, juce::String name = "Element")
    {
        auto e = std::make_shared<RangedElement>();
        e->low = low;
        e->high = high;
        e->value = low;
        e->rename (name);
        return e;
    }

    ElementRange getDisplayRange() override { return { low, high }; }
    // Same as the display range, so a number shown on a control equals the number stored here.
    ElementRange getValueRange() override { return { low, high }; }
    double getIncrement (int which) override { return which == 0 ? 0.0 : 1.0; }
    juce::String getTextForValue (double v) override { return juce::String (v, 2) + " u"; }
    double getValue() override { return value; }
    void setValue (double v) override
    {
        // Stored before the listeners are told, since one that calls getValue() in response has to
        // see the new value. Nothing is clamped to the range.
        value = v;
        ++writes;
        notifyListeners (&ElementListener::valueChanged);
    }
    // The conditional picks the counter to raise, so one complete gesture adds one to each.
    void setGestureActive (bool active) override { (active ? begins : ends)++; }

    double low = 0.0;
    double high = 1.0;
    double value = 0.0;
    int writes = 0;
    int begins = 0;
    int ends = 0;
};

BoundsData boundsAt (juce::Rectangle<int> r)
{
    BoundsData b;
    b.bounds = r.toFloat();
    return b;
}

// A film strip of `frames` frames, each 8 x 8 and filled with a grey of its index.
juce::Image numberedStrip (int frames)
{
    juce::Image image (juce::Image::ARGB, 8, 8 * frames, true);
    juce::Graphics g (image);
    for (int i = 0; i < frames; ++i)
    {
        // The index is cut to eight bits, so frames can be told apart by colour up to a count of
        // 256.
        g.setColour (juce::Colour ((juce::uint8) i, (juce::uint8) i, (juce::uint8) i));
        g.fillRect (0, 8 * i, 8, 8);
    }
    return image;
}

class KnobTest : public ::testing::Test
{
protected:
    KnobTest() { page.setBounds (0, 0, 1280, 800); }
    // The widgets are children of the page and were given the assets, so they are destroyed while
    // both still exist.
    ~KnobTest() override
    {
        knobs.clear();
        sliders.clear();
    }

    // The record is taken by value, so a caller can change its own copy and use it for a second
    // widget. The vector holds pointers, so returned references stay valid as it grows.
    TouchConnectableKnob& knob (ElementPtr element, TouchConnectableKnobData data = {})
    {
        data.handleName = "Data";
        knobs.push_back (
            std::make_unique<TouchConnectableKnob> (boundsAt ({ 0, 0, 100, 100 }), data, assets, dataMapOf (element)));
        page.addAndMakeVisible (*knobs.back());
        return *knobs.back();
    }

    TouchConnectableSlider& slider (ElementPtr element, TouchConnectableSliderData data,
                                    juce::Rectangle<int> r = { 0, 0, 200, 60 })
    {
        data.handleName = "Data";
        sliders.push_back (std::make_unique<TouchConnectableSlider> (boundsAt (r), data, assets, dataMapOf (element)));
        page.addAndMakeVisible (*sliders.back());
        return *sliders.back();
    }

    // Calls the slider's touch methods directly, past the touch target and its gesture processor.
    // A single move carries the whole distance, so the offset and the delta are equal. A negative
    // dy is up.
    static void drag (TouchSlider& s, int dx, int dy)
    {
        const auto e = TouchEvent::at (s, { 10, 10 });
        s.touchPressed (e);
        TouchDragInfo info;
        info.offsetX = info.deltaX = dx;
        info.offsetY = info.deltaY = dy;
        s.touchDragged (info);
        s.touchReleased (e);
    }

    ManualTouchTimerService timers;
    // By member order the scope starts before a widget is made and ends after the widgets are
    // gone.
    ScopedTouchTimerService scope { timers };
    juce::Component page;
    FakeAssets assets;
    std::vector<std::unique_ptr<TouchConnectableKnob>> knobs;
    std::vector<std::unique_ptr<TouchConnectableSlider>> sliders;
};
} // namespace

TEST (FilmStripKnobPainter, PicksTheNearestFrame)
{
    auto strip = std::make_shared<FilmStripMemoryPainter> (numberedStrip (101), 101u);
    TouchSliderFilmstripPainter painter (FilmStripPainter (strip), false, nullptr);
    TouchSliderFilmstripPainter inverted (FilmStripPainter (strip), true, nullptr);

    // With 101 frames there is one per hundredth, so 0.5 x 100 = 50 is the middle frame in both
    // directions.
    EXPECT_EQ (painter.frameFor (0.5), 50);
    EXPECT_EQ (inverted.frameFor (0.5), 50);
    // 0.996 x 100 = 99.6 rounds up to 100 and 0.994 x 100 = 99.4 rounds down to 99; cutting off
    // the fraction would give 99 for both.
    EXPECT_EQ (painter.frameFor (0.996), 100);
    EXPECT_EQ (painter.frameFor (0.994), 99);
    EXPECT_EQ (inverted.frameFor (0.0), 100);
    // A position above 1 gives -1, not the last frame.
    EXPECT_EQ (painter.frameFor (1.5), -1);

    // The frame is drawn at its own size at the top-left corner.
    juce::Image target (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (target);
        painter.paint (g, { 4, 4, 30, 30 }, 0.996);
    }
    EXPECT_EQ (painter.currentFrame.get(), 100u);
    // The 8 x 8 frame covers 4 to 11 in both directions. The point (20, 20) is inside the 30 x 30
    // area but stays transparent, which shows that the frame is not stretched.
    EXPECT_EQ (target.getPixelAt (6, 6), juce::Colour (100, 100, 100));
    EXPECT_EQ (target.getPixelAt (20, 20).getAlpha(), 0);

    // A strip of one frame always shows it.
    auto single = std::make_shared<FilmStripMemoryPainter> (numberedStrip (1), 1u);
    // With one frame the index is 0.7 x 0 = 0.
    EXPECT_EQ (TouchSliderFilmstripPainter (FilmStripPainter (single), false, nullptr).frameFor (0.7), 0);
}

TEST (KnobRingPainter, DrawsTheValueArcBetweenItsRadii)
{
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (image);
        TouchKnobRingValuePainter (312.0, false).paint (g, image.getBounds(), 1.0);
    }
    // Going straight up from the centre, 71 is the middle of the arc's band, 58 lies inside the
    // ring, 81 between the arc and the edge of the body, and 90 outside the knob.
    const juce::Colour arc (195, 14, 46);
    // S = 200: the arc spans radii 62 to 80 around (100, 100); the knob's body reaches 82.
    EXPECT_EQ (image.getPixelAt (100, 100 - 71), arc);
    EXPECT_NE (image.getPixelAt (100, 100 - 58), arc);
    EXPECT_NE (image.getPixelAt (100, 100 - 81), arc);
    EXPECT_EQ (image.getPixelAt (100, 100 - 90).getAlpha(), 0);
    // The 48-degree gap at the bottom stays free of the arc.
    EXPECT_NE (image.getPixelAt (100, 100 + 71), arc);

    juce::Image empty (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (empty);
        TouchKnobRingValuePainter (312.0, false).paint (g, empty.getBounds(), 0.0);
    }
    // At position 0 the arc has no length, so the spot that was lit at 1 must not have its colour.
    EXPECT_NE (empty.getPixelAt (100, 100 - 71), arc);
}

TEST_F (KnobTest, ADoubleTapOpensTheOverlayCentredOnTheScreen)
{
    // Declared before the control, so it is destroyed after it.
    RecordingOverlaySupport support;
    TouchKnobControl control (support, 0.0, 1.0, 0.0, 1.0, "CUTOFF", TouchSliderTypes::Linear,
                              TouchSliderTypes::Unipolar, true);
    control.setBounds (0, 0, 100, 100);
    control.value.set (0.4);

    control.touchDoubleTapped();
    ASSERT_EQ (support.shown.size(), 1u);
    EXPECT_EQ (support.shown[0].component, &control.getOverlayHolder());
    // The centre is (330 + 310, 90 + 310) = (640, 400), the middle of 1280 x 800. Inside the
    // 620-pixel holder the overlay is inset by a tenth, 62, which leaves 620 - 124 = 496, while
    // the touch target takes the full square.
    EXPECT_EQ (support.shown[0].area, juce::Rectangle<int> (330, 90, 620, 620));
    EXPECT_TRUE (support.shown[0].modal);
    EXPECT_EQ (control.getOverlay().getBounds(), juce::Rectangle<int> (62, 62, 496, 496));
    EXPECT_EQ (control.getOverlayTouchTarget().getBounds(), juce::Rectangle<int> (0, 0, 620, 620));
    EXPECT_DOUBLE_EQ (control.getOverlay().value.get(), 0.4);
    auto* withHeader = dynamic_cast<ControlWithHeader*> (&control.getOverlay());
    ASSERT_NE (withHeader, nullptr);
    EXPECT_EQ (withHeader->getHeaderText(), "CUTOFF");

    control.touchDoubleTapped(); // already open
    EXPECT_EQ (support.shown.size(), 1u);

    // The overlay's edits reach the knob, and its close request closes it.
    std::vector<double> edits;
    control.valueEdited.connect ([&] (const double& v) { edits.push_back (v); });
    // One encoder step takes the overlay from 0.4 to the maximum of 1; the knob follows and
    // reports a single edit.
    control.getOverlay().hwEncoderTurned (1, false);
    EXPECT_DOUBLE_EQ (control.value.get(), 1.0);
    EXPECT_EQ (edits, (std::vector<double> { 1.0 }));

    control.getOverlay().hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_FALSE (control.isOverlayOpen());
    ASSERT_EQ (support.hidden.size(), 1u);
    // A close request after the overlay has closed must not hide it a second time.
    control.getOverlay().closeRequest.emit();
    EXPECT_EQ (support.hidden.size(), 1u);
}

TEST_F (KnobTest, ABipolarKnobOverlayResetsToTheMiddle)
{
    TouchKnobWithHeaderOverlay<double, double> bipolar (0.0, 10.0, 0.0, 10.0, {}, TouchSliderTypes::Linear,
                                                        TouchSliderTypes::Bipolar, true);
    bipolar.value.set (2.0);
    // The bipolar overlay resets to (0 + 10) / 2 = 5, while the unipolar one below stays at 2.
    bipolar.resetToDefault();
    EXPECT_DOUBLE_EQ (bipolar.value.get(), 5.0);

    TouchKnobWithHeaderOverlay<double, double> unipolar (0.0, 10.0, 0.0, 10.0, {}, TouchSliderTypes::Linear,
                                                         TouchSliderTypes::Unipolar, true);
    unipolar.value.set (2.0);
    unipolar.resetToDefault();
    EXPECT_DOUBLE_EQ (unipolar.value.get(), 2.0);
    EXPECT_EQ (unipolar.getOrientation(), TouchSlider::absoluteRotary);
}

TEST_F (KnobTest, TurningTheKnobWritesTheElementInOneGesture)
{
    auto element = RangedElement::make (-12.0, 12.0);
    auto& k = knob (element);
    auto& control = k.getControl();
    // Range and starting value are taken from the element when the knob is built.
    EXPECT_DOUBLE_EQ (control.minimum, -12.0);
    EXPECT_DOUBLE_EQ (control.maximum, 12.0);
    EXPECT_DOUBLE_EQ (control.value.get(), -12.0);

    // The drag covers 50 of 100 pixels, half the range: -12 + 0.5 x 24 = 0.
    drag (control, 0, -50); // up half the knob's height
    EXPECT_EQ (element->begins, 1);
    EXPECT_EQ (element->ends, 1);
    EXPECT_NEAR (element->value, 0.0, 0.1);

    // The other direction: a write to the element notifies its listeners, and the control follows
    // without a touch.
    element->setValue (6.0);
    EXPECT_DOUBLE_EQ (control.value.get(), 6.0);
}

TEST_F (KnobTest, AKnobWithoutElementKeepsItsUnitRange)
{
    auto& k = knob (nullptr);
    // A null element is accepted: the control is still built, with value 0 and vertical dragging.
    EXPECT_DOUBLE_EQ (k.getControl().minimum, 0.0);
    EXPECT_DOUBLE_EQ (k.getControl().maximum, 1.0);
    EXPECT_DOUBLE_EQ (k.getControl().value.get(), 0.0);
    EXPECT_EQ (k.getControl().getOrientation(), TouchSlider::verticalDrag);
}

TEST_F (KnobTest, TheRecordChoosesOrientationAndLook)
{
    auto element = RangedElement::make (0.0, 1.0);

    TouchConnectableKnobData data;
    data.dragOrientation = TouchConnectableKnobData::Horizontal;
    data.knobType = TouchConnectableKnobData::ValueSlider;
    auto& valueKnob = knob (element, data);
    EXPECT_EQ (valueKnob.getControl().getOrientation(), TouchSlider::horizontalDrag);
    // In this look the control itself draws nothing. The value stands in a separate label that
    // fills the widget, and the control's own label is hidden, so the text appears once. The
    // legacy look below is the reverse: a painted ring, the control's label and no separate one.
    EXPECT_NE (dynamic_cast<TouchSliderNullPainter*> (valueKnob.getControl().getPainter()), nullptr);
    ASSERT_NE (valueKnob.getValueLabel(), nullptr);
    // The element formats its own value, here its lower bound of 0 with two decimals and the unit.
    EXPECT_EQ (valueKnob.getValueLabel()->getText(), "0.00 u");
    EXPECT_EQ (valueKnob.getValueLabel()->getBounds(), valueKnob.getLocalBounds());
    EXPECT_FALSE (valueKnob.getControl().getValueLabel().isVisible());

    data.dragOrientation = TouchConnectableKnobData::AbsoluteRotaryKnob;
    data.knobType = TouchConnectableKnobData::GenericLegacy;
    auto& legacy = knob (element, data);
    EXPECT_EQ (legacy.getControl().getOrientation(), TouchSlider::absoluteRotary);
    EXPECT_NE (dynamic_cast<TouchKnobRingValuePainter*> (legacy.getControl().getPainter()), nullptr);
    EXPECT_TRUE (legacy.getControl().getValueLabel().isVisible());
    EXPECT_EQ (legacy.getValueLabel(), nullptr);

    // A bound knob's double tap opens nothing: its overlay support is a null one.
    legacy.getControl().touchDoubleTapped();
    EXPECT_FALSE (legacy.getControl().getOverlayHolder().isShowing());
}

TEST_F (KnobTest, ADisabledKnobFadesAndHidesItsTarget)
{
    auto& k = knob (RangedElement::make (0.0, 1.0));
    auto& control = k.getControl();
    ASSERT_NE (control.getTouchTarget(), nullptr);
    EXPECT_TRUE (control.getTouchTarget()->isVisible());

    control.setEnabled (false);
    // 0.3 x 255 = 76.5 has to become 76 or 77, so the alpha read back is off by about 0.002.
    EXPECT_NEAR (control.getAlpha(), 0.3f, 0.005f); // stored in eight bits
    // The touch target is a component of its own, so it has to be hidden as well or it would go on
    // taking touches for the disabled knob.
    EXPECT_FALSE (control.getTouchTarget()->isVisible());
    EXPECT_FALSE (control.hitTest (5, 5));
    EXPECT_FALSE (control.enabled.get());
}

TEST_F (KnobTest, ALegacySliderShowsTheNameAndDragsOverHalfItsWidth)
{
    auto element = RangedElement::make (0.0, 1.0, "Cutoff");
    TouchConnectableSliderData data;
    data.sliderType = TouchConnectableSliderData::GenericLegacy;
    auto& s = slider (element, data);
    auto* header = dynamic_cast<ControlWithHeader*> (&s.getControl());
    ASSERT_NE (header, nullptr);
    EXPECT_EQ (header->getHeaderText(), "CUTOFF");
    // Half of the 200-pixel width is 100, so the 50-pixel drag below covers half the range and
    // gives 0.5.
    EXPECT_EQ (s.getControl().getDragLengthInPixels(), 100);

    drag (s.getControl(), 50, 0);
    EXPECT_NEAR (element->value, 0.5, 1.0e-6);
    EXPECT_EQ (element->begins, 1);

    // The header follows a later rename without the widget being rebuilt, in capitals as before.
    element->rename ("Resonance");
    EXPECT_EQ (header->getHeaderText(), "RESONANCE");

    // Like the bound knob, a bound slider does not open an overlay on a double tap.
    s.getControl().touchDoubleTapped();
    EXPECT_FALSE (s.getControl().isOverlayOpen());
}

TEST_F (KnobTest, AVerticalColourBarIsAKnobTypeControl)
{
    TouchConnectableSliderData data;
    data.sliderType = TouchConnectableSliderData::ColourBar;
    data.direction = TouchConnectableSliderData::Vertical;
    data.isBipolar = true;
    auto& s = slider (RangedElement::make (0.0, 1.0), data, { 0, 0, 40, 200 });
    EXPECT_EQ (s.getControl().getOrientation(), TouchSlider::verticalDrag);
    auto* bar = dynamic_cast<TouchSliderBarPainter*> (s.getControl().getPainter());
    ASSERT_NE (bar, nullptr);
    EXPECT_TRUE (bar->vertical);
    EXPECT_TRUE (bar->bipolar);

    // At the middle of the range a bipolar bar is empty: only the frame is drawn at the middle.
    s.getControl().value.set (0.75);
    juce::Image image (juce::Image::ARGB, 40, 200, true);
    {
        juce::Graphics g (image);
        s.getControl().paintEntireComponent (g, false);
    }
    const juce::Colour value (204, 17, 60);
    // Counted from the bottom of 200 pixels, the middle is at y = 100 and 0.75 at y = 50. So y =
    // 70 lies in the filled stretch and y = 130 below the middle, where a unipolar bar would be
    // filled as well.
    EXPECT_EQ (image.getPixelAt (20, 70), value);
    EXPECT_NE (image.getPixelAt (20, 130), value);
}

TEST_F (KnobTest, AThumbSliderDragsOverTheTrackLessTheThumb)
{
    // Registered before the slider is built, under the name that the record gives as thumbImage.
    assets.images["thumb"] = juce::Image (juce::Image::ARGB, 20, 30, true);
    TouchConnectableSliderData data;
    data.sliderType = TouchConnectableSliderData::TrackAndThumb;
    data.direction = TouchConnectableSliderData::Horizontal;
    data.thumbImage = "thumb";
    auto& s = slider (RangedElement::make (0.0, 1.0), data);
    EXPECT_NE (dynamic_cast<TouchSliderTrackAndThumbPainter*> (s.getControl().getPainter()), nullptr);
    // The thumb can move by the track less its own width, 200 - 20 = 180, so the drag length
    // matches its travel.
    EXPECT_EQ (s.getControl().getDragLengthInPixels(), 180);
    EXPECT_FALSE (s.getControl().getValueLabel().isVisible());

    // The same record with the track switched off selects another painter.
    data.thumbTrackVisible = false;
    auto& thumbOnly = slider (RangedElement::make (0.0, 1.0), data);
    EXPECT_NE (dynamic_cast<TouchSliderThumbOnlyPainter*> (thumbOnly.getControl().getPainter()), nullptr);
}

TEST_F (KnobTest, AFingerOnTheTouchTargetTurnsTheKnob)
{
    auto element = RangedElement::make (0.0, 1.0);
    auto& k = knob (element);
    auto* target = k.getControl().getTouchTarget();
    ASSERT_NE (target, nullptr);
    // The target lies exactly over the knob, so local positions on it match those on the knob.
    EXPECT_EQ (target->getBounds(), k.getBounds());

    const juce::Point<float> from (50, 80);
    // The screen position of the press goes into all three events; the move shows in the local
    // position alone.
    const auto down = target->localPointToGlobal (from).toInt();
    target->processor.handlePress (TouchEvent::at (*target, from, 0, down));
    // From y = 80 to y = 30 is 50 pixels up on a 100-pixel knob, half of the range 0 to 1. Unlike
    // drag(), this passes through the target's gesture processor.
    target->processor.handleDrag (TouchEvent::at (*target, { 50, 30 }, 0, down));
    target->processor.handleRelease (TouchEvent::at (*target, { 50, 30 }, 0, down));

    EXPECT_NEAR (element->value, 0.5, 1.0e-9);
    EXPECT_EQ (element->begins, 1);
    EXPECT_EQ (element->ends, 1);
}
