/*
 * Lays out and draws the preset bar: two stacked arrow buttons beside a combo box. UpDownButton
 * listens to its own buttons and turns their clicks into two signals, so an owner need not know
 * the buttons. PluginPresetComponent paints the shared background behind both children from their
 * current bounds.
 */
#include "ui/widgets/PluginPresetComponent.h"

#include "ui/lookandfeel/Fonts.h"

namespace
{
void setArrowImages (juce::ImageButton& button, const juce::Image& image)
{
    // One image serves all three states: unchanged at rest, tinted light grey under the mouse and
    // white when pressed. The final alpha threshold of 0 lets clicks on the transparent parts
    // around the arrow count too.
    button.setImages (false, false, true, image, 1.0f, juce::Colours::transparentBlack, image, 1.0f,
                      juce::Colour (211, 211, 211), image, 1.0f, juce::Colours::white, 0.0f);
}
} // namespace

juce::Image UpDownButton::arrowImage (bool pointsUp)
{
    juce::Image image (juce::Image::ARGB, 7, 4, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (150, 152, 154));

    juce::Path triangle;
    if (pointsUp)
        triangle.addTriangle (3.5f, 0.0f, 7.0f, 4.0f, 0.0f, 4.0f);
    else
        triangle.addTriangle (0.0f, 0.0f, 7.0f, 0.0f, 3.5f, 4.0f);
    g.fillPath (triangle);
    return image;
}

UpDownButton::UpDownButton()
{
    setArrowImages (previousButton, arrowImage (true));
    setArrowImages (nextButton, arrowImage (false));
    previousButton.setTooltip ("Previous preset");
    nextButton.setTooltip ("Next preset");

    for (auto* button : { &previousButton, &nextButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
}

UpDownButton::~UpDownButton()
{
    previousButton.removeListener (this);
    nextButton.removeListener (this);
}

void UpDownButton::buttonClicked (juce::Button* button)
{
    if (button == &previousButton)
        previousClicked.emit();
    else if (button == &nextButton)
        nextClicked.emit();
}

void UpDownButton::resized()
{
    // An odd height leaves one row unused at the bottom: 25 gives two buttons of 12.
    const int half = getHeight() / 2;
    previousButton.setBounds (0, 0, getWidth(), half);
    nextButton.setBounds (0, half, getWidth(), half);
}

PluginPresetComponent::PluginPresetComponent()
    : comboBox ("presetCombo", ExtendedComboBox::Style::simple, 0, juce::Colours::white,
                Fonts::getRoboto (Fonts::Regular, 15.0f))
{
    addAndMakeVisible (upDown);
    addAndMakeVisible (comboBox);
}

void PluginPresetComponent::resized()
{
    upDown.setBounds (0, 0, 18, getHeight());
    // The box starts at 19, leaving a one-pixel gap after the 18-pixel arrows; the limit keeps a
    // narrow bar from giving a negative width.
    comboBox.setBounds (19, 0, std::max (0, getWidth() - 19), getHeight());
}

void PluginPresetComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (46, 48, 52));

    const auto buttonArea = upDown.getBounds();
    const auto comboArea = comboBox.getBounds();
    g.fillRoundedRectangle (buttonArea.toFloat(), 2.0f);
    g.fillRoundedRectangle (comboArea.toFloat(), 2.0f);
    // These rectangles cover the rounded corners on the sides that face each other, so only the
    // outer ends of the bar stay round. The trim is limited to the width for areas under 10
    // pixels.
    g.fillRect (buttonArea.withTrimmedLeft (std::min (10, buttonArea.getWidth())));
    g.fillRect (comboArea.withTrimmedRight (std::min (10, comboArea.getWidth())));
}
