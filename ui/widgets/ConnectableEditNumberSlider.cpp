#include "ui/widgets/ConnectableEditNumberSlider.h"

#include "ui/widgets/DisplayNumberValue.h"

#include <cmath>
#include <utility>

using SliderComponent = ConnectableEditNumberSlider::SliderComponent;

namespace
{
// A share of the range below which two values are the same value (a normalised float keeps about 7 digits).
constexpr double sameValueTolerance = 1.0e-6;
} // namespace

// ---- slider ----------------------------------------------------------------------------------------------

SliderComponent::SliderComponent (const juce::String& name, const ElementHandle& elementHandle)
    : EditNumberSlider (name, 0), handle (elementHandle)
{
}

SliderComponent::~SliderComponent()
{
    closePressGesture();
}

void SliderComponent::configure()
{
    if (handle.isValid())
    {
        const auto range = handle.getValueRange();
        setRange ((float) range.start, (float) range.end, (float) handle.getIncrement (0));
        EditNumberSlider::setValue ((float) handle.getValue(), false);
    }
    else
    {
        setRange (0.0f, 1.0f, 1.0f);
        EditNumberSlider::setValue (0.0f, false);
    }

    updateText();
}

void SliderComponent::updateText()
{
    setText (handle.isValid() ? handle.getValueText().trim() : juce::String(), juce::dontSendNotification);
}

void SliderComponent::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    EditNumberSlider::mouseDown (e);
}

void SliderComponent::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    closePressGesture();
    EditNumberSlider::mouseUp (e);
}

void SliderComponent::openPressGesture()
{
    if (! std::exchange (pressGestureOpen, true))
        handle.setGestureActive (true);
}

void SliderComponent::closePressGesture()
{
    if (std::exchange (pressGestureOpen, false))
        handle.setGestureActive (false);
}

void SliderComponent::valueChanged (EditNumberSlider&)
{
    if (pressed)
    {
        openPressGesture();
        handle.setValue (getValue());
        return;
    }

    // A change outside a press is a gesture of its own.
    handle.setGestureActive (true);
    handle.setValue (getValue());
    handle.setGestureActive (false);
}

void SliderComponent::editorShown (juce::TextEditor* editor)
{
    if (editor == nullptr)
        return;

    // The text is read only at Return, so what is typed is not checked as it is typed: a number typed on the
    // way to another ("6" of "60") may lie outside the range, and one beyond it still means its nearer end.
    editor->setInputRestrictions (maximumTypedLength);
    editor->setFont (getFont());
    editor->setJustification (getJustificationType());
}

void SliderComponent::enterText (const juce::String& text)
{
    const auto typed = typedNumber (text, unitOfShownText (handle.getValueText()));
    if (! typed.has_value())
        return;
    const double x = *typed;

    // Read in the element's display units; out-of-range numbers give the nearer end.
    const auto element = handle.getElement();
    const auto v = element != nullptr ? valueForDisplayNumber (*element, x) : std::nullopt;
    if (! v.has_value() || ! std::isfinite (*v))
        return;

    // The value the field has already (within what the host's normalised float keeps of it) is no change, and
    // the host hears no gesture for it.
    const auto range = handle.getValueRange();
    if (std::abs (*v - handle.getValue()) <= sameValueTolerance * std::abs (range.end - range.start))
        return;

    handle.setGestureActive (true);
    handle.setValue (*v);
    handle.setGestureActive (false);
}

void SliderComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    enterText (editor.getText());

    // The element's answer normally re-sets the text and so closes the editor; an unchanged value sends
    // no answer, so the editor is closed here as well.
    hideEditor (true);
    updateText();
}

// ---- the data-bound component ----------------------------------------------------------------------------

ConnectableEditNumberSlider::ConnectableEditNumberSlider (const BoundsData& bounds, const Data& data, AssetMap&,
                                                          const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds)
{
    handle = std::make_unique<ConnectedElementHandle> (elements.find (data.handleName), this);
    slider = std::make_unique<SliderComponent> (data.name, *handle);
    // Typed text is applied when the field loses the keys (Tab, a click elsewhere), as at Return.
    slider->setEditable (false, data.editable, false);
    slider->configure();
    slider->add (*slider);

    addAndMakeVisible (*slider);
    slider->setColour (juce::Label::textColourId, data.textStyle.colour);
    slider->setColour (juce::Label::textWhenEditingColourId, data.textStyle.colour);
    slider->setFont (data.textStyle.font.createFont());
    slider->setJustificationType (juce::Justification (data.textStyle.justification));
}

ConnectableEditNumberSlider::~ConnectableEditNumberSlider()
{
    stopListening();
    slider.reset();
    handle.reset();
}

void ConnectableEditNumberSlider::valueChanged (ElementPtr)
{
    slider->configure();
}

void ConnectableEditNumberSlider::rangeChanged (ElementPtr)
{
    slider->configure();
}

void ConnectableEditNumberSlider::textConversionChanged (ElementPtr)
{
    slider->configure();
}

void ConnectableEditNumberSlider::enablementChanged (ElementPtr)
{
    slider->configure();
}

void ConnectableEditNumberSlider::resized()
{
    slider->setBounds (getLocalBounds());
}
