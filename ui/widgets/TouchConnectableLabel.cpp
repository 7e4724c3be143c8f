/*
 * Shows text that follows an element, and draws plain separator lines. The label's constructor
 * styles an inner juce::Label, then refreshText rebuilds the whole string; the same method answers
 * value, name, text conversion and enablement notifications. For separators, an outer page
 * component sizes an inner one, which does the painting.
 */
#include "ui/widgets/TouchConnectableLabel.h"

#include "ui/lookandfeel/TouchLookAndFeel.h"

TouchConnectableLabel::TouchConnectableLabel (const BoundsData& bounds, const Data& data, AssetMap&,
                                              const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds),
      fixedText (data.text),
      textCase (data.textStyle.textCase),
      type (data.type),
      handle (elements.find (data.handleName), this)
{
    addAndMakeVisible (label);
    // The inner label does not take the mouse, so events over the text go to the component beneath
    // it.
    label.setInterceptsMouseClicks (false, false);
    label.setFont (data.textStyle.font.createFont());
    label.setColour (juce::Label::textColourId, data.textStyle.colour);
    label.setJustificationType (juce::Justification (data.textStyle.justification));
    refreshText();
}

TouchConnectableLabel::~TouchConnectableLabel() = default;

void TouchConnectableLabel::resized()
{
    label.setBounds (getLocalBounds());
}

void TouchConnectableLabel::refreshText()
{
    // Starts empty, so a handle that is not valid clears the old text.
    juce::String text;

    if (handle.isValid())
    {
        switch (type)
        {
            case Data::Name: text = handle.getName(); break;
            case Data::Value: text = handle.getValueText(); break;
            case Data::Text: text = fixedText; break;
            default: break;
        }
    }

    // The case is applied last and so covers names, values and fixed text alike: a value text "3
    // dB" becomes "3 DB" in upper case. Other settings leave the text as it came.
    if (textCase == TextStyleData::UpperCase)
        text = text.toUpperCase();
    else if (textCase == TextStyleData::LowerCase)
        text = text.toLowerCase();

    // No notification, since this change comes from the element and not from a user edit.
    label.setText (text, juce::dontSendNotification);
}

TouchSeparatorComponent::TouchSeparatorComponent (juce::Colour c, Type t) : colour (c), type (t) {}

void TouchSeparatorComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // A type that is neither horizontal nor vertical draws nothing.
    if (type == TouchConnectableSeparatorComponentData::Horizontal)
        TouchLookAndFeel::drawRoundedConnector (g, colour, 2.0f, 0.0f, 0.0f, w, 0.0f, true, 3, 5.0f, 5.0f);
    else if (type == TouchConnectableSeparatorComponentData::Vertical)
        TouchLookAndFeel::drawRoundedVerticalConnector (g, colour, 2.0f, 0.0f, 0.0f, 0.0f, h, 3, 3, 5.0f, 5.0f);
}

TouchConnectableSeparatorComponent::TouchConnectableSeparatorComponent (const BoundsData& bounds, const Data& data,
                                                                        AssetMap&, const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds), separator (data.colour, data.separatorType)
{
    addAndMakeVisible (separator);
}

TouchConnectableSeparatorComponent::~TouchConnectableSeparatorComponent() = default;

void TouchConnectableSeparatorComponent::resized()
{
    separator.setBounds (getLocalBounds());
}
