#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture button that also draws a caption band at the top and its button text. The second picture
// shows normally and under the mouse, the first while pressed or toggled on.
class ImageTextButton : public juce::ImageButton
{
public:
    ImageTextButton();
    ImageTextButton (const juce::String& buttonText, int id, const juce::Image* firstPicture,
                     const juce::Image* secondPicture, const juce::String& title);

    int getId() const noexcept { return id; }
    const juce::String& getTitle() const noexcept { return title; }

    void setTextJustification (juce::Justification justification) { textJustification = justification; }
    void setTextFont (const juce::Font& newFont) { font = newFont; }

    // The colour the texts are drawn in now.
    juce::Colour getCurrentTextColour() const;

protected:
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

private:
    int id = 0;
    juce::String title;
    juce::Colour onTextColour;
    juce::Colour offTextColour;
    juce::Justification textJustification { juce::Justification::centred };
    juce::Font font;
    juce::Image firstPicture;
    juce::Image secondPicture;
};
