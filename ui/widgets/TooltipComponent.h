#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small floating window that shows a knob's value text beside the pointer. Message thread only.
class TooltipComponent : public juce::Component
{
public:
    TooltipComponent();
    ~TooltipComponent() override;

    void paint (juce::Graphics&) override;

    virtual void showAt (juce::Point<int> screenPoint);
    virtual void hide();

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    const juce::Font& getFont() const noexcept { return font; }

    // Where a tooltip of `size` opens for the pointer at `p` on a display whose user area is `area`: left of
    // or above the pointer in the right or lower half, never outside the area.
    static juce::Rectangle<int> placeFor (juce::Point<int> size, juce::Point<int> p, juce::Rectangle<int> area);

    // The size the current text needs: its width + 8 by the font height x 1.3.
    juce::Point<int> neededSize() const;

private:
    juce::Font font { 13.5f };
    juce::String text;
};
