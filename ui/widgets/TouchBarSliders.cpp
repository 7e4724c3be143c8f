/*
 * Builds the horizontal bar sliders and the painters that draw bars, thumbs and revealed images.
 * Each slider constructor gives the base class an overlay with the same ranges and then installs a
 * bar painter. The track bounds and the label boxes are separate fractions of the control's size,
 * so a change to one has to be checked against the other. The painters take a rectangle and a
 * proportion and leave the drawing itself to TouchLookAndFeel.
 */
#include "ui/widgets/TouchBarSliders.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

namespace
{
// Centred, not resized.
const juce::RectanglePlacement thumbPlacement (804);
} // namespace

// An overlay passed in is used as it is; without one, a bar overlay is made from the same ranges,
// header, law and polarity, so that both views read alike.
TouchHorizontalBarSlider<double, double>::TouchHorizontalBarSlider (TouchOverlaySupport& support, double minimum,
                                                                    double maximum, double displayMinimum,
                                                                    double displayMaximum, const juce::String& headerText,
                                                                    int scaleType, int polarity, bool showMinusSign,
                                                                    std::unique_ptr<TouchSliderOverlayControl> overlay,
                                                                    bool shouldShowHeader)
    : TouchSliderWithOverlay (support, minimum, maximum, displayMinimum, displayMaximum,
                              overlay != nullptr ? std::move (overlay)
                                                 : std::make_unique<TouchHorizontalBarSliderOverlay<double, double>> (
                                                     minimum, maximum, displayMinimum, displayMaximum, headerText,
                                                     scaleType, polarity, showMinusSign),
                              scaleType, polarity, showMinusSign)
{
    // resized() reads this flag and gives the header its box only when it is set.
    showHeader = shouldShowHeader;
    setUpHeader (*this, headerText);
    headerLabel.setVisible (showHeader);
    setPainter (std::make_unique<TouchSliderBarPainter> (false, polarity == TouchSliderTypes::Bipolar, 1.0f,
                                                         SliderBarColours()));
}

// Multiplying before dividing keeps the fraction in integer arithmetic. At height 210 the bar runs
// from 70 to 131, just above the value label, which starts at 63 % or about 132.
juce::Rectangle<int> TouchHorizontalBarSlider<double, double>::getTrackBounds()
{
    return { 0, getHeight() / 3, getWidth(), getHeight() * 292 / 1000 };
}

void TouchHorizontalBarSlider<double, double>::resized()
{
    if (showHeader)
        headerLabel.setBoundsRelative (0.0f, 0.0f, 1.0f, 0.211f);
    valueLabel.setBoundsRelative (0.0f, 0.63f, 1.0f, 0.37f);
    // The label boxes scale with the control, but the font heights are fixed.
    headerLabel.setFont (headerLabel.getFont().withHeight (20.0f / Fonts::titilliumHeightToPoints));
    valueLabel.setFont (valueLabel.getFont().withHeight (33.46f));
}

// The overlay has a header of its own, which has to follow. An overlay supplied by the caller may
// not be a ControlWithHeader, hence the cast and its null check.
void TouchHorizontalBarSlider<double, double>::setHeaderText (const juce::String& text)
{
    ControlWithHeader::setHeaderText (text);
    if (auto* withHeader = dynamic_cast<ControlWithHeader*> (&getOverlay()))
        withHeader->setHeaderText (text);
    repaint (headerLabel.getBounds());
}

// The header text goes to the overlay alone, since the slider itself shows no header. Law and
// polarity are fixed to linear and unipolar.
TouchHorizontalBarMixerPadSlider<double, double>::TouchHorizontalBarMixerPadSlider (TouchOverlaySupport& support,
                                                                                    double minimum, double maximum,
                                                                                    double displayMinimum,
                                                                                    double displayMaximum,
                                                                                    const juce::String& headerText)
    : TouchSliderWithOverlay (support, minimum, maximum, displayMinimum, displayMaximum,
                              std::make_unique<TouchHorizontalBarSliderOverlay<double, double>> (
                                  minimum, maximum, displayMinimum, displayMaximum, headerText,
                                  TouchSliderTypes::Linear, TouchSliderTypes::Unipolar, true),
                              TouchSliderTypes::Linear, TouchSliderTypes::Unipolar, true)
{
    valueLabel.setJustificationType (juce::Justification::centredLeft);
    SliderBarColours colours;
    // Zero alpha lets whatever lies behind the bar show through its empty part.
    colours.background = juce::Colour (0x00000000);
    colours.outline = juce::Colour (200, 200, 202);
    colours.value = juce::Colour (206, 31, 62);
    setPainter (std::make_unique<TouchSliderBarPainter> (false, polarity == TouchSliderTypes::Bipolar, 1.0f, colours));
}

// With the value label hidden the bar fills the control. Otherwise it takes the top 36.8 %: at
// height 100 it covers 0 to 36, while the label box starts at 30 and overlaps its lower edge.
juce::Rectangle<int> TouchHorizontalBarMixerPadSlider<double, double>::getTrackBounds()
{
    auto bounds = getLocalBounds();
    if (valueLabel.isVisible())
        bounds.setHeight (getHeight() * 368 / 1000);
    return bounds;
}

void TouchHorizontalBarMixerPadSlider<double, double>::resized()
{
    valueLabel.setBoundsRelative (0.0f, 0.3f, 1.0f, 0.7f);
    valueLabel.setFont (valueLabel.getFont().withHeight (45.63f));
}

// The bar is shortened equally at both ends. A lengthFraction of 0.75 on 200 pixels gives an inset
// of 0.125, a cut of 25 and a bar of 150, which matches what getDragLength returns for 200.
void TouchSliderBarPainter::paint (juce::Graphics& g, const juce::Rectangle<int>& b, double p)
{
    const auto inset = (1.0f - lengthFraction) / 2.0f;
    auto bar = b;

    if (vertical)
    {
        const int cut = (int) (inset * (float) b.getHeight());
        bar = { b.getX(), b.getY() + cut, b.getWidth(), std::max (0, b.getHeight() - 2 * cut) };
    }
    else
    {
        const int cut = (int) (inset * (float) b.getWidth());
        bar = { b.getX() + cut, b.getY(), std::max (0, b.getWidth() - 2 * cut), b.getHeight() };
    }

    TouchLookAndFeel::drawBarSliderBar (g, bar, (float) p, vertical, bipolar, colours.background, colours.outline,
                                        colours.value);
}

void TouchSliderThumbOnlyPainter::paint (juce::Graphics& g, const juce::Rectangle<int>& b, double p)
{
    TouchLookAndFeel::drawThumbImage (g, b, thumbImage, vertical, (float) p, thumbPlacement);
}

void TouchSliderTrackAndThumbPainter::paint (juce::Graphics& g, const juce::Rectangle<int>& b, double p)
{
    TouchLookAndFeel::drawThumbTrackAndImage (g, b, thumbImage, vertical, (float) p);
}

// The thumb stays inside the track, so its travel is the track less its own length: 300 pixels
// with a 40 pixel thumb leave 260. Without a valid image the whole length counts.
int TouchSliderTrackAndThumbPainter::getDragLength (int pixels)
{
    if (! thumbImage.isValid())
        return pixels;
    return pixels - (vertical ? thumbImage.getHeight() : thumbImage.getWidth());
}

// The revealed image is drawn first so that the thumb lies on top of its edge.
void TouchSliderRevealAndThumbPainter::paint (juce::Graphics& g, const juce::Rectangle<int>& b, double p)
{
    TouchLookAndFeel::drawRevealedImage (g, b, thumbImage, revealedImage, vertical, (float) p, thumbPlacement);
    if (thumbImage.isValid())
        TouchLookAndFeel::drawThumbImage (g, b, thumbImage, vertical, (float) p, thumbPlacement);
}
