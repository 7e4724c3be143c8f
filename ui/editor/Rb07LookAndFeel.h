#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel, the process-wide default while an editor exists, so that its menus and
// dialogs use it too. Ticked popup-menu items show a tick shape scaled into the item's tick area.
class Rb07LookAndFeel : public juce::LookAndFeel_V4
{
public:
    Rb07LookAndFeel();

    // The area of a ticked item's tick inside the item's tick area (x, y, w, h).
    static juce::Rectangle<int> tickArea (juce::Rectangle<int> area);

    void drawPopupMenuTick (juce::Graphics& g, const juce::Font& font, juce::Rectangle<int> area);

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    juce::Font getPopupMenuFont() override;
};
