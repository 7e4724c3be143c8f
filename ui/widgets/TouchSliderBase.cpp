/*
 * Turns touch drags, encoder turns and keypad digits into a ranged value, shown as text and
 * through an exchangeable painter. The gesture processor calls back touchPressed, touchDragged and
 * touchReleased; drags, encoder and keypad store their results through userEdit, while
 * valueChanged refreshes the label and repaints. A drag relies on state set in order: the press
 * stores pressPosition, the first drag callback stores the start value, and the release clears
 * dragInProgress so that the next drag starts afresh.
 */
#include "ui/widgets/TouchSliderBase.h"

#include "ui/lookandfeel/Fonts.h"

#include <cmath>

// ControlWithHeader is not a component itself, so the owner to draw the label in is passed in. The
// label stays a member here; addAndMakeVisible takes no ownership.
void ControlWithHeader::setUpHeader (juce::Component& owner, const juce::String& text)
{
    headerLabel.setText (text, juce::dontSendNotification);
    headerLabel.setColour (juce::Label::textColourId, juce::Colour (85, 89, 91));
    headerLabel.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, 10.0f));
    headerLabel.setInterceptsMouseClicks (false, false);
    headerLabel.setJustificationType (juce::Justification::centred);
    owner.addAndMakeVisible (headerLabel);
}

TouchSliderBase<double, double>::TouchSliderBase (double minimum, double maximum, double displayMin, double displayMax,
                                                  int law, int polarityType, bool minusSign)
    : RangedUIControl<double> (minimum, maximum),
      scaleType (law),
      polarity (polarityType),
      displayMinimum (displayMin),
      displayMaximum (displayMax),
      showMinusSign (minusSign),
      gestures (this, TouchGesturesProcessor::allGestures)
{
    valueLabel.setColour (juce::Label::textColourId, valueTextColour());
    valueLabel.setFont (Fonts::getTitilliumWeb (Fonts::Thin, 10.0f));
    // Presses on the text fall through to the slider, so a drag may start there.
    valueLabel.setInterceptsMouseClicks (false, false);
    valueLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (valueLabel);

    setWantsKeyboardFocus (true);
    gestures.addListener (this);
}

TouchSliderBase<double, double>::~TouchSliderBase()
{
    // The processor listens to this component: it goes before the component part does.
    removeMouseListener (&gestures);
}

// A text formatter takes precedence over the scale law's text. With showsValueLabel off the label
// keeps its present text, but the control is still repainted.
void TouchSliderBase<double, double>::valueChanged()
{
    if (showsValueLabel)
        valueLabel.setText (textFormatter ? textFormatter (value.get()) : getValueText(), juce::dontSendNotification);
    repaint();
}

void TouchSliderBase<double, double>::setPolarity (int p)
{
    polarity = p;
    repaint();
}

SliderValueLaws::LinearTexts TouchSliderBase<double, double>::lawTexts() const
{
    return { minimum, maximum, displayMinimum, displayMaximum, showMinusSign, negativeSuffix, zeroText, positiveSuffix };
}

juce::String TouchSliderBase<double, double>::getValueText()
{
    return SliderValueLaws::valueText (scaleType, value.get(), lawTexts());
}

double TouchSliderBase<double, double>::valueForTypedNumber (double n) const
{
    return SliderValueLaws::valueForTypedNumber (scaleType, n, lawTexts());
}

// The text stays only until the next valueChanged, which overwrites it while showsValueLabel is
// on.
void TouchSliderBase<double, double>::setValueLabelText (const juce::String& text)
{
    valueLabel.setText (text, juce::dontSendNotification);
    repaint();
}

void TouchSliderBase<double, double>::setTextFormatter (std::function<juce::String (double)> formatter)
{
    textFormatter = std::move (formatter);
    valueChanged();
}

void TouchSliderBase<double, double>::setPainter (std::unique_ptr<SliderPainter> newPainter)
{
    painter = std::move (newPainter);
    repaint();
}

double TouchSliderBase<double, double>::getProportion() const
{
    if (maximum == minimum)
        return 1.0;
    return (value.get() - minimum) / (maximum - minimum);
}

int TouchSliderBase<double, double>::getDragLengthInPixels()
{
    int length = getOrientation() == horizontalDrag ? getWidth() : getHeight();

    if (painter != nullptr)
        length = painter->getDragLength (length);

    // touchDragged divides by this length, so a slider without a size must still give at least 1.
    return std::max (1, length);
}

juce::Rectangle<int> TouchSliderBase<double, double>::getTrackBounds()
{
    auto bounds = getLocalBounds();

    if (valueLabel.isVisible())
        bounds.setHeight (std::max (0, bounds.getHeight() - valueLabel.getHeight()));

    return bounds;
}

// Emits the value as stored, after constraining. It makes no comparison of its own: the linear
// drag and the confirm key check for a change before they call it.
void TouchSliderBase<double, double>::userEdit (double v)
{
    value.set (constrain (v));
    valueEdited.emit (value.get());
}

void TouchSliderBase<double, double>::touchPressed (const TouchEvent& e)
{
    // The press position of a touch caught by a touch target is made relative to this slider here; the
    // slider's own presses were stored by mouseDown already and give the same point.
    if (e.eventComponent != nullptr)
        pressPosition = e.positionRelativeTo (this).toInt();

    dragging.set (true);
    dragInProgress = false;

    if (getOrientation() == absoluteRotary)
        setValueFromPoint (pressPosition);
}

void TouchSliderBase<double, double>::touchReleased (const TouchEvent&)
{
    dragging.set (false);
    dragInProgress = false;
}

void TouchSliderBase<double, double>::touchDragged (const TouchDragInfo& info)
{
    if (! isEnabled())
        return;

    if (! hasKeyboardFocus (true))
        grabKeyboardFocus();

    // The start value is taken at the first drag callback, not at the press. Linear drags measure
    // from it, and it must stay fixed until the release.
    if (! dragInProgress)
    {
        dragStartValue = lastDragValue = value.get();
        dragInProgress = true;
    }

    const auto o = getOrientation();

    if (o == absoluteRotary)
    {
        // The pointer's point: where it went down plus how far it moved. A drag on the slider itself has set
        // this point already through mouseDrag.
        const auto point = pressPosition + juce::Point<int> (info.offsetX, info.offsetY);
        // mouseDrag may have handled this same point already; the comparison avoids a second edit
        // for it.
        if (point != lastRotaryPoint)
            setValueFromPoint (point);
        repaint();
        return;
    }

    // The quantum is the fine step, or a tenth of the step when no fine step is set: step 1 gives
    // 0.1.
    const double q = fineStep != 0.0 ? fineStep : step / 10.0;
    const int length = getDragLengthInPixels();
    const double range = maximum - minimum;
    double v;

    // Relative mode needs Ctrl and a quantum no larger than the value change of one pixel. With a
    // range of 100 over 200 pixels that limit is 0.5.
    if (relativeDragEnabled && info.modifiers.isCtrlDown() && q <= range / length)
    {
        const int d = o == horizontalDrag ? info.deltaX : info.deltaY;
        const auto extent = (float) std::max (length, 200);
        const auto m = std::min ((float) std::abs (d), extent);

        if (m == 0.0f)
        {
            v = lastDragValue;
        }
        else
        {
            // A sine curve makes slow moves fine and fast ones coarse. With an extent of 200, a
            // delta of 1 pixel gives u = 0 and g = 0, 51 pixels give about 0.059, and 101 or more
            // reach the ceiling of 0.2, a fifth of the range per callback.
            const auto u = std::min (std::max (m - 1.0f, 0.0f) / extent, 0.5f);
            auto g = (std::sin ((u + 1.5f) * juce::MathConstants<float>::pi) + 1.0f) * 0.2f;
            if (d < 0)
                g = -g;
            // Screen y grows downwards, so the sign is turned for an upward drag to raise the
            // value.
            if (o == verticalDrag)
                g = -g;
            // g is a share of the range: the value moves by that share from where the drag left it.
            const auto proportion = range > 0.0 ? (lastDragValue - minimum) / range : 0.0;
            v = minimum + juce::jlimit (0.0, 1.0, proportion + (double) g) * range;
        }
    }
    else
    {
        // The offset counts from the press, so rounding does not build up from one callback to the
        // next. With a range of 0 to 10, length 100 and start value 5, dragging up 25 pixels gives
        // 7.5; a quantum of 1 then snaps it to 7.
        const int offset = o == horizontalDrag ? info.offsetX : -info.offsetY;
        v = (double) ((float) offset / (float) length) * range + dragStartValue;

        // Snapping to multiples of the quantum, towards 0; a quantum of 0 (or not a number) snaps nothing.
        if (q > 0.0 && std::isfinite (q))
            v = std::trunc (v / q) * q;
    }

    if (v != lastDragValue)
    {
        lastDragValue = v;
        userEdit (v);
    }

    repaint();
}

void TouchSliderBase<double, double>::setValueFromPoint (juce::Point<int> point)
{
    // Stored before the dead zone check, so that touchDragged also skips a repeated point that was
    // ignored here.
    lastRotaryPoint = point;
    const auto bounds = getLocalBounds().toFloat();
    const auto centre = bounds.getCentre();
    juce::Path deadZone;
    // The ellipse has half the slider's width and height. So close to the centre, a tiny movement
    // would swing the angle widely.
    deadZone.addEllipse (juce::Rectangle<float> (bounds.getWidth() / 2.0f, bounds.getHeight() / 2.0f).withCentre (centre));

    if (deadZone.contains (point.toFloat(), 1.0f))
        return;

    // Swapping x and y in atan2 measures from straight down; the next line turns that so 0 is at
    // the top. A point right of the centre gives 90, then -90; one to the left gives +90, and
    // straight below gives 180.
    auto angle = std::atan2 ((float) point.x - centre.x, (float) point.y - centre.y) * 57.29578f;
    angle = angle > 0.0f ? angle - 180.0f : angle + 180.0f;
    userEdit (SliderValueLaws::knobAngleToValue (angle, knobSweepDegrees, minimum, maximum));
}

void TouchSliderBase<double, double>::handleMouseDown (const TouchEvent& e)
{
    // Must come before handlePress: touchPressed falls back on this position when its event names
    // no component.
    pressPosition = e.position.toInt();
    gestures.handlePress (e);
}

void TouchSliderBase<double, double>::handleMouseDrag (const TouchEvent& e)
{
    if (getOrientation() == absoluteRotary)
        setValueFromPoint (e.position.toInt());
    gestures.handleDrag (e);
}

void TouchSliderBase<double, double>::handleMouseUp (const TouchEvent& e)
{
    gestures.handleRelease (e);
}

// Only the position is kept here; the gesture processor listens to this component's mouse events
// by itself.
void TouchSliderBase<double, double>::mouseDown (const juce::MouseEvent& e)
{
    pressPosition = e.getPosition();
}

void TouchSliderBase<double, double>::mouseDrag (const juce::MouseEvent& e)
{
    if (getOrientation() == absoluteRotary)
        setValueFromPoint (e.getPosition());
}

void TouchSliderBase<double, double>::paint (juce::Graphics& g)
{
    if (painter != nullptr)
        painter->paint (g, getTrackBounds(), getProportion());
}

void TouchSliderBase<double, double>::focusGained (FocusChangeType)
{
    grabHWFocus();
    repaint();
    focusGainedSignal.emit();
}

void TouchSliderBase<double, double>::focusLost (FocusChangeType)
{
    // Losing focus drops a half-typed number: the colour goes back and valueChanged puts the
    // current value's text in its place.
    if (typing)
    {
        valueLabel.setColour (juce::Label::textColourId, valueTextColour());
        typing = false;
        valueChanged();
    }
    repaint();
    focusLostSignal.emit();
}

void TouchSliderBase<double, double>::hwEncoderTurned (juce::int8 steps, bool fine)
{
    // The dragging flag is raised around the edit, so observers see an encoder turn as a short
    // drag.
    dragging.set (true);
    const double increment = fine ? (fineStep != 0.0 ? fineStep : step / 10.0) : step;
    userEdit (juce::jlimit (minimum, maximum, value.get() + steps * increment));
    dragging.set (false);
}

void TouchSliderBase<double, double>::hwKeyPressed (int key)
{
    const auto startTyping = [this]
    {
        // Only the first key clears the label; later keys append to what it holds.
        if (! typing)
        {
            typing = true;
            valueLabel.setColour (juce::Label::textColourId, typingTextColour());
            valueLabel.setText ({}, juce::dontSendNotification);
        }
    };

    if (key >= 0 && key <= 9)
    {
        if (! isVisible())
            return;

        startTyping();
        const auto text = valueLabel.getText();
        // The longest entry follows from the display bound on the side being typed. A maximum of
        // 100 prints as "100.00", 6 characters, so up to 5 digits fit; sign and point are not
        // counted.
        const auto bound = displayValueFor (text.startsWith ("-") ? minimum : maximum);
        const int limit = juce::String::formatted ("%3.2f", bound).length();

        int count = text.length();
        if (text.startsWith ("-"))
            --count;
        if (text.containsChar ('.'))
            --count;

        if (count < limit - 1)
        {
            valueLabel.setText (text + juce::String (key), juce::dontSendNotification);
            repaint();
        }
        return;
    }

    if (key == signKey)
    {
        // A minus sign makes sense only if the display range goes below zero. Pressing again takes
        // it off: "12", "-12", "12".
        if (! isVisible() || ! (displayMinimum < 0.0))
            return;

        startTyping();
        const auto text = valueLabel.getText();
        valueLabel.setText (text.startsWith ("-") ? text.substring (1) : "-" + text, juce::dontSendNotification);
        repaint();
        return;
    }

    if (key == confirmKey && typing)
    {
        valueLabel.setColour (juce::Label::textColourId, valueTextColour());
        typing = false;
        const auto text = valueLabel.getText();
        const auto v = juce::jlimit (minimum, maximum, valueForTypedNumber (text.getDoubleValue()));

        // An entry without digits, such as a lone "-", would parse as 0, so it is not stored. The
        // other branch rewrites the label, which still holds the typed characters.
        if (v != value.get() && text.containsAnyOf ("0123456789"))
            userEdit (v);
        else
            valueChanged();
    }
}
