/*
 * Shows a short text in its own desktop window near the pointer. showAt sizes the window from the
 * current text, so setText comes first; later setText calls update the visible window in place
 * until hide takes it off the desktop.
 */
#include "ui/widgets/TooltipComponent.h"

TooltipComponent::TooltipComponent()
{
    setAlwaysOnTop (true);
    setOpaque (true);
    setVisible (false);
}

TooltipComponent::~TooltipComponent()
{
    if (isOnDesktop())
        removeFromDesktop();
}

void TooltipComponent::paint (juce::Graphics& g)
{
    getLookAndFeel().drawTooltip (g, text, getWidth(), getHeight());
}

juce::Point<int> TooltipComponent::neededSize() const
{
    return { font.getStringWidth (text) + 8, (int) (font.getHeight() * 1.3f) };
}

void TooltipComponent::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    // A text of equal length keeps the current width, so a running value repaints without resizing
    // the window.
    const bool sameLength = newText.length() == text.length();
    text = newText;

    if (! isVisible())
        return;

    if (sameLength)
        repaint();
    else
        setSize (neededSize().x, getHeight());
}

// On a 1000 x 800 area, a 60 x 18 tooltip for pointer (900, 100) opens at (828, 106). The std::max
// calls keep the upper limit from dropping below the lower one when the tooltip is larger than the
// area.
juce::Rectangle<int> TooltipComponent::placeFor (juce::Point<int> size, juce::Point<int> p, juce::Rectangle<int> area)
{
    int x = p.x > area.getX() + area.getWidth() / 2 ? p.x - size.x - 12 : p.x + 24;
    int y = p.y > area.getY() + area.getHeight() / 2 ? p.y - size.y - 6 : p.y + 6;

    x = juce::jlimit (area.getX(), area.getX() + std::max (0, area.getWidth() - size.x), x);
    y = juce::jlimit (area.getY(), area.getY() + std::max (0, area.getHeight() - size.y), y);
    return { x, y, std::min (size.x, area.getWidth()), std::min (size.y, area.getHeight()) };
}

void TooltipComponent::showAt (juce::Point<int> screenPoint)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (screenPoint);
    if (display == nullptr)
        return;

    setBounds (placeFor (neededSize(), screenPoint, display->userArea));
    setVisible (true);
    addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow
                  | juce::ComponentPeer::windowIgnoresKeyPresses);
    toFront (false);
}

void TooltipComponent::hide()
{
    if (isOnDesktop())
        removeFromDesktop();
    setVisible (false);
}
