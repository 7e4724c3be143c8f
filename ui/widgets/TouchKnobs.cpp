/*
 * Couples a slider to a larger overlay control that opens on a double tap or the confirm key, and
 * supplies painters that draw a knob's value. Slider and overlay keep separate values joined by
 * connections in both directions, and setters for range, scale, step and text pass their settings
 * on to the overlay. The overlay lives as long as the slider; opening and closing only shows or
 * hides its holder through the overlay support and adds or removes the close connection. The
 * painters turn a proportion into ring angles, an image rotation or a film strip frame.
 */
#include "ui/widgets/TouchKnobs.h"

#include "ui/lookandfeel/TouchColours.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

#include <cmath>

// Takes ownership of the overlay, which must not be null. The support object is kept by reference
// and has to outlive the slider, since the destructor may still call it.
TouchSliderWithOverlay<double, double>::TouchSliderWithOverlay (TouchOverlaySupport& support, double minimum,
                                                                double maximum, double displayMinimum,
                                                                double displayMaximum,
                                                                std::unique_ptr<TouchSliderOverlayControl> ownedOverlay,
                                                                int scaleType, int polarity, bool showMinusSign)
    : TouchSliderBase (minimum, maximum, displayMinimum, displayMaximum, scaleType, polarity, showMinusSign),
      overlaySupport (support),
      overlay (std::move (ownedOverlay))
{
    jassert (overlay != nullptr);
    overlay->setTouchTarget (&touchTarget);

    // The touch target is added first so that the overlay lies in front of it.
    overlayHolder.addAndMakeVisible (touchTarget);
    overlayHolder.addAndMakeVisible (*overlay);

    overlay->value.connect ([this] (const double& v) { applyExternalValue (v); }, receiver());
    value.connect ([this] (const double& v) { overlay->applyExternalValue (v); }, receiver());
    // The connections are in place before this first sync. The slider's value is the one that
    // counts, passed through the overlay's own constrain.
    if (overlay->value.get() != value.get())
        overlay->value.set (overlay->constrain (value.get()));

    // Edits made in the overlay are reported as edits of this slider, so listeners need to connect
    // only here.
    overlay->valueEdited.connect ([this] (const double& v) { valueEdited.emit (v); }, receiver());

    valueChanged();
}

TouchSliderWithOverlay<double, double>::~TouchSliderWithOverlay()
{
    // An open holder is still with the overlay support, so it is withdrawn before the members it
    // contains are destroyed.
    if (overlayOpen)
        overlaySupport.hideOverlay (&overlayHolder);
    overlay->closeRequest.disconnect (&closeReceiver);
}

// The overlay gets the new limits before its value is checked. If the range shrinks from 0..100 to
// 0..50 while the overlay is at 80, its value is set to constrain (50), and the value connection
// hands that to this slider.
void TouchSliderWithOverlay<double, double>::rangeChanged()
{
    overlay->minimum = minimum;
    overlay->maximum = maximum;
    overlay->rangeChanged();
    if (overlay->value.get() < minimum)
        overlay->value.set (overlay->constrain (minimum));
    if (overlay->value.get() > maximum)
        overlay->value.set (overlay->constrain (maximum));
    valueChanged();
}

// Both display limits are stored before rangeChanged, which then refreshes the overlay and this
// slider with the new one.
void TouchSliderWithOverlay<double, double>::setDisplayMinimum (double v)
{
    overlay->setDisplayMinimum (v);
    displayMinimum = v;
    rangeChanged();
}

void TouchSliderWithOverlay<double, double>::setDisplayMaximum (double v)
{
    overlay->setDisplayMaximum (v);
    displayMaximum = v;
    rangeChanged();
}

void TouchSliderWithOverlay<double, double>::setScaleType (int t)
{
    scaleType = t;
    overlay->setScaleType (t);
}

void TouchSliderWithOverlay<double, double>::setStep (double s)
{
    step = s;
    overlay->setStep (s);
}

void TouchSliderWithOverlay<double, double>::setFineStep (double s)
{
    fineStep = s;
    overlay->setFineStep (s);
}

void TouchSliderWithOverlay<double, double>::setShowsValueLabel (bool shows)
{
    showsValueLabel = shows;
    overlay->setShowsValueLabel (shows);
}

void TouchSliderWithOverlay<double, double>::setValueLabelText (const juce::String& text)
{
    TouchSliderBase::setValueLabelText (text);
    overlay->setValueLabelText (text);
}

void TouchSliderWithOverlay<double, double>::setTextFormatter (std::function<juce::String (double)> formatter)
{
    textFormatter = formatter;
    valueChanged();
    // The formatter is moved only here, after this slider has taken its copy; moving it earlier
    // would leave textFormatter without the function.
    overlay->setTextFormatter (std::move (formatter));
}

// Does nothing while opening is barred or the overlay is already open, so the close connection is
// not made twice.
void TouchSliderWithOverlay<double, double>::touchDoubleTapped()
{
    if (! canOpenOverlay || overlayOpen)
        return;

    const auto m = getOverlayMargins();
    const int w = m.getLeft() + m.getRight() + getOverlayWidth();
    const int h = m.getTop() + m.getBottom() + getOverlayHeight();

    // The holder and its touch target include the margins, while the overlay gets exactly the
    // overlay width and height. Margins of 20 left and right with a width of 200 make a holder 240
    // wide and an overlay 200 wide at x = 20.
    overlayHolder.setSize (w, h);
    touchTarget.setBounds (0, 0, w, h);
    overlay->setBounds (m.getLeft(), m.getTop(), w - m.getLeft() - m.getRight(), h - m.getTop() - m.getBottom());

    overlayOpen = true;
    overlay->value.set (overlay->constrain (value.get()));
    overlay->closeRequest.connect ([this] { closeOverlay(); }, &closeReceiver);

    if (showsValueLabel)
    {
        // Label settings are copied at each opening, since the suffixes and zero text have no
        // forwarding setter here. valueChanged comes last so that it runs with the new ones.
        overlay->setValueLabelText (getValueText());
        overlay->negativeSuffix = negativeSuffix;
        overlay->zeroText = zeroText;
        overlay->positiveSuffix = positiveSuffix;
        overlay->valueChanged();
    }

    // Centres the holder on the point (640, 400): a width of 240 puts its left edge at 520.
    overlaySupport.showOverlay (&overlayHolder, { 640 - w / 2, 400 - h / 2, w, h }, true);
}

// Runs from the closeRequest connection. Dropping that connection here means the next opening adds
// a single new one.
void TouchSliderWithOverlay<double, double>::closeOverlay()
{
    overlayOpen = false;
    overlay->closeRequest.disconnect (&closeReceiver);
    overlaySupport.hideOverlay (&overlayHolder);
}

// While typing, the confirm key goes to the base class. Otherwise it counts as a double tap and
// doesn't reach the base, even if the overlay can't open.
void TouchSliderWithOverlay<double, double>::hwKeyPressed (int key)
{
    if (key == confirmKey && ! typing)
        touchDoubleTapped();
    else
        TouchSliderBase::hwKeyPressed (key);
}

// A disabled slider reports no hit, so JUCE offers the click to whatever lies behind it.
bool TouchSliderWithOverlay<double, double>::hitTest (int x, int y)
{
    return isEnabled() && TouchSliderBase::hitTest (x, y);
}

void TouchSliderWithOverlay<double, double>::updateTouchTargetVisibility()
{
    if (auto* target = getTouchTarget())
        target->setVisible (isVisible() && isEnabled());
}

void TouchSliderWithOverlay<double, double>::setVisible (bool shouldBeVisible)
{
    // The base call comes first because the update reads isVisible().
    TouchSliderBase::setVisible (shouldBeVisible);
    updateTouchTargetVisibility();
}

void TouchSliderWithOverlay<double, double>::enablementChanged()
{
    updateTouchTargetVisibility();
    setAlpha (isEnabled() ? 1.0f : 0.3f);
    enabled.set (isEnabled());
}

void TouchSliderWithOverlay<double, double>::touchTargetChanged()
{
    updateTouchTargetVisibility();
    if (auto* target = getTouchTarget())
        target->setWantsKeyboardFocus (getWantsKeyboardFocus());
}

// Without an overlay from the caller, one with the same range, scale and polarity is made, which
// meets the base constructor's need for a non-null overlay.
TouchKnobWithoutHeader<double, double>::TouchKnobWithoutHeader (TouchOverlaySupport& support, double minimum,
                                                                double maximum, double displayMinimum,
                                                                double displayMaximum, const juce::String& headerText,
                                                                int scaleType, int polarity, bool showMinusSign,
                                                                std::unique_ptr<TouchSliderOverlayControl> overlay)
    : TouchSliderWithOverlay (support, minimum, maximum, displayMinimum, displayMaximum,
                              overlay != nullptr ? std::move (overlay)
                                                 : std::make_unique<TouchKnobWithHeaderOverlay<double, double>> (
                                                     minimum, maximum, displayMinimum, displayMaximum, headerText,
                                                     scaleType, polarity, showMinusSign),
                              scaleType, polarity, showMinusSign)
{
    setPainter (std::make_unique<TouchKnobRingValuePainter> (knobSweepDegrees, polarity == TouchSliderTypes::Bipolar));
}

// The value label takes the bottom 17 percent. Its font is twice the label's height, capped at
// 33.46: a label 14 pixels high gets 28, and from 17 pixels up the cap applies.
void TouchKnobWithoutHeader<double, double>::resized()
{
    valueLabel.setBoundsRelative (0.0f, 0.83f, 1.0f, 0.17f);
    valueLabel.setFont (valueLabel.getFont().withHeight (std::min (2.0f * (float) valueLabel.getHeight(), 33.46f)));
}

void TouchKnobRingValuePainter::paint (juce::Graphics& g, const juce::Rectangle<int>& b, double p)
{
    const auto s = (float) std::min (b.getWidth(), b.getHeight());
    const juce::Point<float> centre ((float) (b.getX() + b.getWidth() / 2), (float) (b.getY() + b.getHeight() / 2));
    // Sizes follow the shorter side. For 200 by 240 the ring gets 82, 62 and 55, and the value
    // arc, drawn over it, gets 80 and 62.
    TouchLookAndFeel::drawKnobRing (g, centre, 0.41f * s, 0.31f * s, 0.275f * s);

    const auto [start, end] = SliderValueLaws::knobRingArcAngles (p, sweep, bipolar);
    TouchLookAndFeel::drawValueArc (g, centre, 0.41f * s - 2.0f, 0.31f * s, start, end, TouchColours::Base::ringValue);
}

void TouchKnobRotatingImagePainter::paint (juce::Graphics& g, const juce::Rectangle<int>& b, double p)
{
    // The factor that fits an image into the bounds, limited by the tighter side: a 100 by 100
    // image in 50 by 50 gives 0.5. An invalid image counts as 1, which avoids dividing by its zero
    // size.
    const auto fit = [&b] (const juce::Image& image)
    {
        if (! image.isValid())
            return 1.0f;
        return std::min ((float) b.getWidth() / (float) image.getWidth(),
                         (float) b.getHeight() / (float) image.getHeight());
    };

    // Uses the end of the arc with bipolar off, so the image turns through the whole sweep in one
    // direction.
    const auto angle = SliderValueLaws::knobRingArcAngles (p, sweep, false).second;
    // Both images share the smaller factor and so keep their sizes relative to each other.
    const auto f = std::min (fit (foregroundImage), fit (backgroundImage)) * imageScale;
    const auto centre = b.toFloat().getCentre();

    const auto placeAt = [&] (const juce::Image& image, float rotation)
    {
        if (! image.isValid())
            return;
        // Moves the image's centre onto the bounds' centre, then rotates and scales about that
        // point, so the centre stays put at any angle.
        const auto t = juce::AffineTransform::translation (centre.x - (float) image.getWidth() / 2.0f,
                                                           centre.y - (float) image.getHeight() / 2.0f)
                           .rotated (rotation, centre.x, centre.y)
                           .scaled (f, f, centre.x, centre.y);
        g.drawImageTransformed (image, t);
    };

    placeAt (backgroundImage, 0.0f);
    placeAt (foregroundImage, angle);
}

// Members initialise in the order they are declared, so numFrames must be declared before
// filmStrip: it reads strip, which filmStrip then moves from. Without a visibility source no frame
// is held, but painting still works.
TouchSliderFilmstripPainter::TouchSliderFilmstripPainter (FilmStripPainter strip, bool invertFrames,
                                                          const Property<bool, LockingPolicies::UIThreadOnly>* source)
    : numFrames (strip.getNumFrames()), invert (invertFrames), filmStrip (std::move (strip)), visibilitySource (source)
{
    if (visibilitySource == nullptr)
        return;

    // While the source says visible, heldFrame follows currentFrame; hiding releases it.
    visibilitySource->connect (
        [this] (const bool& visible)
        {
            if (visible)
                heldFrame = filmStrip.holdFrame ((int) currentFrame.get());
            else
                heldFrame.reset();
        },
        this);

    currentFrame.connect (
        [this] (const unsigned& frame)
        {
            if (visibilitySource->get())
                heldFrame = filmStrip.holdFrame ((int) frame);
        },
        this);

    // Covers a source that is already visible, without waiting for its next change.
    if (visibilitySource->get())
        heldFrame = filmStrip.holdFrame ((int) currentFrame.get());
}

// Rounds to the nearest frame, halves away from zero, and returns -1 when there is none. With 101
// frames 0.256 becomes 25.6 + 0.5, cut to 26, or 74 when inverted. A proportion of 1.2 gives 120,
// which is out of range. A single frame serves every finite proportion.
int TouchSliderFilmstripPainter::frameFor (double proportion) const
{
    if (numFrames <= 0 || ! std::isfinite (proportion))
        return -1;

    int i = 0;

    if (numFrames > 1)
    {
        const auto last = (float) (numFrames - 1);
        const auto p = (float) proportion;
        const auto sign = p > 0.0f ? 1.0f : (p < 0.0f ? -1.0f : 0.0f);
        i = (int) std::trunc ((p + sign / (2.0f * last)) * last);
    }

    if (invert)
        i = numFrames - 1 - i;

    return i >= 0 && i < numFrames ? i : -1;
}

void TouchSliderFilmstripPainter::paint (juce::Graphics& g, const juce::Rectangle<int>& b, double proportion)
{
    const int i = frameFor (proportion);

    if (i < 0)
        return;

    // Set before drawing, so that the connection can hold the new frame before it is painted.
    currentFrame.set ((unsigned) i);
    // The frame is placed at the top left of the bounds in its own size; the bounds' width and
    // height are not used.
    filmStrip.paintFrame (
        g, { b.getX(), b.getY(), std::max (0, filmStrip.getFrameWidth()), std::max (0, filmStrip.getFrameHeight()) }, i);
}
