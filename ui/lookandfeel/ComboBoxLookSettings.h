#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The settings a combo box carries for the mouse-driven look-and-feel: how it is drawn, its font, text
// colour and text inset, and whether (and how) its text may be typed. A combo box without them is drawn
// in the standard style.
class ComboBoxLookSettings
{
public:
    enum Style : int
    {
        standard = 0,
        simple = 1,
        outlined = 2
    };

    virtual ~ComboBoxLookSettings() = default;

    virtual int getLookStyle() const = 0;
    virtual juce::Font getLookFont() const = 0;
    virtual juce::Colour getLookTextColour() const = 0;
    virtual int getTextInset() const = 0;
    virtual bool isTextEditable() const = 0;
    virtual int getMaximumTextLength() const = 0;
    virtual juce::String getAllowedCharacters() const = 0;
};

// The text label of a combo box: an edit label with the box's restrictions when its text is editable,
// else a plain label; both with empty name and text.
juce::Label* createRestrictedComboBoxLabel (juce::ComboBox& box);
