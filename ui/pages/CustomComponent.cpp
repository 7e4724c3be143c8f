/*
 * Paints a rounded background with an outline and wraps it in a connectable component that keeps
 * it stretched over its whole area.
 */
#include "ui/pages/CustomComponent.h"

#include <algorithm>

TouchFocusComponent::TouchFocusComponent (juce::Colour bg, juce::Colour outline, float inset, float thickness)
    : backgroundColour (bg), outlineColour (outline), backgroundInset (inset), outlineThickness (thickness)
{
    // Mouse clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

void TouchFocusComponent::paint (juce::Graphics& g)
{
    const auto local = getLocalBounds().toFloat();
    // The inset applies to both sides: with 3, a width of 100 leaves 94 starting at 3. Small areas
    // end at zero, not at a negative size.
    const auto inner = juce::Rectangle<float> (local.getX() + backgroundInset, local.getY() + backgroundInset,
                                               std::max (0.0f, local.getWidth() - 2.0f * backgroundInset),
                                               std::max (0.0f, local.getHeight() - 2.0f * backgroundInset));
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (inner, 4.0f);

    // Strokes are centred on their path, so half a pixel of margin keeps a line of thickness 1
    // within the bounds.
    const auto outline = juce::Rectangle<float> (local.getX() + 0.5f, local.getY() + 0.5f,
                                                 std::max (0.0f, local.getWidth() - 1.0f),
                                                 std::max (0.0f, local.getHeight() - 1.0f));
    g.setColour (outlineColour);
    g.drawRoundedRectangle (outline, 5.0f, outlineThickness);
}

TouchConnectableFocusComponent::TouchConnectableFocusComponent (const BoundsData& bounds,
                                                                const TouchConnectableFocusComponentData& data,
                                                                const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds),
      focus (std::make_unique<TouchFocusComponent> (data.backgroundColour, data.outlineColour, data.backgroundInset,
                                                    data.outlineThickness))
{
    // The index -1 puts it in front of the existing children.
    addAndMakeVisible (focus.get(), -1);
    // Sizing done by the base constructor cannot reach this class's resized, so the first size is
    // set here.
    focus->setBounds (getLocalBounds());
}

TouchConnectableFocusComponent::~TouchConnectableFocusComponent()
{
    focus.reset();
}

void TouchConnectableFocusComponent::resized()
{
    if (focus != nullptr)
        focus->setBounds (getLocalBounds());
}
