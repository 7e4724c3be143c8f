/*
 * Keeps a rotary film-strip knob and one element in step in both directions. Element messages end
 * in update(), which copies range, value, text and default into the knob; the slider callbacks
 * write the knob's value back and mark the start and end of the gesture.
 */
#include "ui/widgets/ConnectableKnob.h"

#include "ui/widgets/AssetMap.h"

namespace
{
juce::Slider::SliderStyle rotaryStyleOf (ConnectableKnobData::SliderStyle style)
{
    // A style without its own case turns by vertical drag.
    switch (style)
    {
        case ConnectableKnobData::Horizontal: return juce::Slider::RotaryHorizontalDrag;
        case ConnectableKnobData::HorizontalVertical: return juce::Slider::RotaryHorizontalVerticalDrag;
        default: return juce::Slider::RotaryVerticalDrag;
    }
}
} // namespace

ConnectableKnob::ConnectableKnob (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds)
{
    // The knob is made before the handle starts listening, because every element message ends in
    // update(), which needs it.
    knob = std::make_unique<FilmStripKnobWithReset> (0, FilmStripPainter (assets.findPainter (data.filmStrip)), &showing);
    handle = std::make_unique<ConnectedElementHandle> (elements.find (data.handleName), this);

    knob->setShowsTooltip (data.showsTooltip);
    knob->setSliderStyle (rotaryStyleOf (data.sliderStyle));
    knob->addListener (this);
    addAndMakeVisible (*knob);
    update();
}

ConnectableKnob::~ConnectableKnob()
{
    // The slider callbacks use the handle, so the knob stops calling here before the handle is
    // destroyed.
    knob->removeListener (this);
    stopListening();
    handle.reset();
    knob.reset();
}

void ConnectableKnob::update()
{
    if (handle->isValid())
    {
        // The range goes first: the slider clamps every value into the range it has at the time.
        const auto range = handle->getValueRange();
        // An empty or reversed range is not passed on and the knob keeps the one it had. A
        // negative increment becomes 0, which means no stepping to a juce::Slider.
        if (range.start < range.end)
            knob->setRange (range.start, range.end, std::max (0.0, handle->getIncrement (0)));
        knob->setValueAndText ((float) handle->getValue(), handle->getValueText());
        knob->setDefaultValue (handle->getDefaultValue());
        return;
    }

    knob->setRange (0.0, 1.0, 1.0);
    knob->setValueAndText (0.0f, {});
    knob->setDefaultValue (0.0);
}

void ConnectableKnob::valueChanged (ElementPtr)
{
    update();
}

void ConnectableKnob::rangeChanged (ElementPtr)
{
    update();
}

void ConnectableKnob::textConversionChanged (ElementPtr)
{
    update();
}

void ConnectableKnob::enablementChanged (ElementPtr)
{
    update();
}

void ConnectableKnob::sliderValueChanged (juce::Slider*)
{
    handle->setValue (knob->getValue());
}

void ConnectableKnob::sliderDragStarted (juce::Slider*)
{
    // The slider reports the drag start before the values it produces, so those writes fall inside
    // the gesture.
    handle->setGestureActive (true);
}

void ConnectableKnob::sliderDragEnded (juce::Slider*)
{
    handle->setGestureActive (false);
}

void ConnectableKnob::resized()
{
    knob->setBounds (getLocalBounds());
}
