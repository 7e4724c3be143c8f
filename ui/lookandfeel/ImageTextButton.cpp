/*
 * Sets up a picture button from two optional images and paints its texts over the picture. The
 * constructor keeps its own image objects, so the caller's may go away afterwards. Painting lets
 * the base class draw the picture first, then adds the title and the button text in a colour that
 * follows the button's state.
 */
#include "ui/lookandfeel/ImageTextButton.h"

#include "ui/lookandfeel/Fonts.h"

ImageTextButton::ImageTextButton() : ImageTextButton ({}, 0, nullptr, nullptr, {}) {}

ImageTextButton::ImageTextButton (const juce::String& buttonText, int idToUse, const juce::Image* first,
                                  const juce::Image* second, const juce::String& titleText)
    : juce::ImageButton (juce::String()),
      id (idToUse),
      title (titleText),
      font (Fonts::getRobotoForStyleFlags (juce::Font::bold, 13.0f))
{
    if (first != nullptr)
        firstPicture = *first;
    if (second != nullptr)
        secondPicture = *second;

    if (first != nullptr && second != nullptr)
        setImages (true, false, false, secondPicture, 1.0f, {}, secondPicture, 1.0f, {}, firstPicture, 1.0f, {}, 0.0f);

    // Comes after setImages, which sizes the button to the second picture, so that the first
    // picture's size wins.
    if (first != nullptr && first->isValid())
        setSize (first->getWidth(), first->getHeight());

    setButtonText (buttonText);
}

juce::Colour ImageTextButton::getCurrentTextColour() const
{
    const bool on = getToggleState() || isDown();
    return (on ? onTextColour : offTextColour).withAlpha (isEnabled() ? 1.0f : 0.5f);
}

void ImageTextButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    juce::ImageButton::paintButton (g, isHighlighted, isDown);

    g.setColour (getCurrentTextColour());
    g.setFont (font);
    g.drawText (title, 0, 0, getWidth(), 13, juce::Justification::centred, false);

    if (getButtonText().isEmpty())
        return;

    // With a title, the text moves to a second 13-pixel band below it; without one it has the
    // whole button.
    const auto area = title.isNotEmpty() ? juce::Rectangle<int> (2, 13, getWidth() - 3, 13) : getLocalBounds();
    g.drawFittedText (getButtonText(), area, textJustification, 1);
}
