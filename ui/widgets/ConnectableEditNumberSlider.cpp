#include "ui/widgets/ConnectableEditNumberSlider.h"

#include "ui/widgets/DisplayNumberValue.h"

#include <cmath>

using SliderComponent = ConnectableEditNumberSlider::SliderComponent;

// ---- input filter ----------------------------------------------------------------------------------------

SliderComponent::NumericDisplayDataInputFilter::NumericDisplayDataInputFilter (
    std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> data)
    : displayData (std::move (data))
{
}

juce::String SliderComponent::NumericDisplayDataInputFilter::filterNewText (juce::TextEditor& editor,
                                                                            const juce::String& newInput)
{
    return filter (editor.getText(), editor.getHighlightedText(), newInput);
}

juce::String SliderComponent::NumericDisplayDataInputFilter::filter (const juce::String& editorText,
                                                                     const juce::String& selectedText,
                                                                     const juce::String& newInput) const
{
    if (displayData == nullptr)
        return {};

    const double minimum = displayData->getMinimum();
    const double maximum = displayData->getMaximum();
    const int decimals = displayData->getDecimalPlaces();

    const auto kept = newInput.retainCharacters (minimum < 0.0 ? "-0123456789." : "0123456789.");
    const auto prospective = selectedText.isNotEmpty() ? editorText.replace (selectedText, kept) : editorText + kept;

    const int point = prospective.indexOfChar ('.');
    if (point >= 0 && prospective.indexOfChar (point + 1, '.') >= 0)
        return {};

    const double number = prospective.getDoubleValue();
    if (! (number >= minimum && number <= maximum))
        return {};

    if (point >= 0 && prospective.length() - point - 1 > decimals)
        return {};

    return kept;
}

// ---- slider ----------------------------------------------------------------------------------------------

SliderComponent::SliderComponent (const juce::String& name, const ElementHandle& elementHandle)
    : EditNumberSlider (name, 0), handle (elementHandle)
{
}

SliderComponent::~SliderComponent()
{
    if (auto* editor = getCurrentTextEditor())
        editor->setInputFilter (nullptr, false);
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
    handle.setGestureActive (true);
    EditNumberSlider::mouseDown (e);
}

void SliderComponent::mouseUp (const juce::MouseEvent& e)
{
    handle.setGestureActive (false);
    EditNumberSlider::mouseUp (e);
}

void SliderComponent::valueChanged (EditNumberSlider&)
{
    handle.setValue (getValue());
}

void SliderComponent::editorShown (juce::TextEditor* editor)
{
    if (editor == nullptr)
        return;

    // Without display data nothing can be checked: the editor gets no filter.
    const auto displayData = handle.getNumericInputDisplayData();
    editor->setInputFilter (nullptr, false);
    filter = displayData != nullptr ? std::make_unique<NumericDisplayDataInputFilter> (displayData) : nullptr;
    if (filter != nullptr)
        editor->setInputFilter (filter.get(), false);

    editor->setFont (getFont());
    editor->setJustification (getJustificationType());
}

void SliderComponent::enterText (const juce::String& text)
{
    // A text without a digit ("", "-", ".") names no number.
    if (! text.containsAnyOf ("0123456789"))
        return;

    const double x = text.getDoubleValue();
    if (! std::isfinite (x))
        return;

    // Read in the element's display units; out-of-range numbers give the nearer end.
    const auto element = handle.getElement();
    const auto v = element != nullptr ? valueForDisplayNumber (*element, x) : std::nullopt;
    if (! v.has_value() || ! std::isfinite (*v))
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
    slider->setEditable (false, data.editable, data.editable);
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
