/*
 * Turns slider values into film-strip frames and passes presses and hover to listeners and a
 * tooltip. Outside updates enter through setValueAndText, which leaves the position alone while
 * `touched` is set between mouseDown and mouseUp. Painting maps the value to a frame with frameFor
 * and publishes it in currentFrame. A listener on that property, together with the visibility
 * source, decides which frame handle heldFrame keeps.
 */
#include "ui/widgets/FilmStripKnob.h"

#include <cmath>
#include <functional>

TaggedSlider::TaggedSlider (int tagToUse)
    : juce::Slider ("TaggedSlider"), tooltip (std::make_unique<TooltipComponent>()), tag (tagToUse)
{
}

void TaggedSlider::setValueAndText (float value, const juce::String& text)
{
    valueText.set (text);

    // During a drag the user's position wins; the text above is still stored. No notification is
    // sent, so an outside update does not echo back to the slider's listeners.
    if (! touched)
        setValue ((double) value, juce::dontSendNotification);

    if (tooltip != nullptr && showsTooltip)
        tooltip->setText (text);
}

void TaggedSlider::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);

    if (isEnabled() && showsTooltip && tooltip != nullptr)
    {
        tooltip->setText (valueText.get());
        tooltip->showAt (e.getScreenPosition());
    }
}

void TaggedSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    // There is no showsTooltip check here, so a tooltip switched off while it is open still
    // closes.
    if (tooltip != nullptr)
        tooltip->hide();
}

void TaggedSlider::mouseDown (const juce::MouseEvent& e)
{
    // Set before the base call, so that a value update arriving from inside it already finds the
    // slider held.
    touched = true;
    juce::Slider::mouseDown (e);
    call (&TaggedSliderListener::sliderTouched, std::ref (*this), true);
}

void TaggedSlider::mouseUp (const juce::MouseEvent& e)
{
    touched = false;
    juce::Slider::mouseUp (e);
    call (&TaggedSliderListener::sliderTouched, std::ref (*this), false);
}

// The frameCount member is declared before painter, so it reads painterToUse before that is moved
// from. Swapping the two declarations would read an emptied painter.
FilmStripKnob::FilmStripKnob (int tagToUse, FilmStripPainter painterToUse,
                              Property<bool, LockingPolicies::UIThreadOnly>* source)
    : TaggedSlider (tagToUse),
      frameCount (painterToUse.getNumFrames()),
      painter (std::move (painterToUse)),
      visibilitySource (source)
{
    // The step of 0.01 allows 101 distinct values, so a strip with more frames than that skips
    // some.
    setRange (0.0, 1.0, 0.01);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setSize (std::max (0, painter.getFrameWidth()), std::max (0, painter.getFrameHeight()));

    auto* receiver = static_cast<TypedSignalListener<void>*> (this);

    if (visibilitySource != nullptr)
        visibilitySource->connect ([this] (bool visible) { hold (visible); }, receiver);

    currentFrame.connect (
        [this] (int)
        {
            if (visibilitySource != nullptr && visibilitySource->get())
                hold (true);
        },
        receiver);
}

// The connected lambdas use members, which are destroyed before the base classes, so detaching
// happens here while they still exist.
FilmStripKnob::~FilmStripKnob()
{
    heldFrame.reset();
    TypedSignalListener<void>::detachTrackers();
}

void FilmStripKnob::hold (bool visible)
{
    // The new handle is obtained before the assignment releases the old one.
    heldFrame = visible ? painter.holdFrame (currentFrame.get()) : nullptr;
}

int FilmStripKnob::frameFor (double value, int frames)
{
    if (frames < 1)
        return -1;
    if (frames == 1 || ! std::isfinite (value))
        return 0;

    // Adding half a step, signed like the value, makes the truncating cast round half away from
    // zero. With 5 frames, 0.4 gives (0.4 + 0.125) * 4 = 2.1, so frame 2, and 1.0 gives 4.5, so
    // frame 4.
    const float v = (float) value;
    const float steps = (float) (frames - 1);
    const float sign = v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
    const float frame = (v + sign / (2.0f * steps)) * steps;

    // Casting a float outside the int range is undefined, so huge values give -1 instead.
    if (! (std::abs (frame) < 2.0e9f))
        return -1;
    return (int) frame;
}

void FilmStripKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    TaggedSlider::mouseDown (e);
    e.source.enableUnboundedMouseMovement (true, false);
}

void FilmStripKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel never turns the knob: the parent gets the event in its own coordinates.
    if (auto* parent = getParentComponent())
        parent->mouseWheelMove (e.getEventRelativeTo (parent), wheel);
}

void FilmStripKnob::paint (juce::Graphics& g)
{
    if (! isEnabled())
        g.setOpacity (0.3f);

    const int frame = frameFor (getValue(), frameCount);
    currentFrame.set (frame);

    painter.paintFrame (g, { 0, 0, std::max (0, painter.getFrameWidth()), std::max (0, painter.getFrameHeight()) },
                        frame);
}

void FilmStripKnobWithReset::mouseDown (const juce::MouseEvent& e)
{
    // An Alt press skips the base call, so it starts no drag and sends no sliderTouched (true).
    if (e.mods.isAltDown())
    {
        setValue (defaultValue, juce::sendNotificationAsync);
        return;
    }

    FilmStripKnob::mouseDown (e);
}
