#pragma once

#include "ui/widgets/TouchKnobs.h"

// The default colours of a bar slider.
struct SliderBarColours
{
    juce::Colour background { 72, 73, 75 };
    juce::Colour outline { 103, 103, 105 };
    juce::Colour value { 204, 17, 60 };
};

template <typename ValueType, typename DisplayType>
class TouchHorizontalBarSlider;

// A horizontal bar slider with a header above the bar and the value text below it; its overlay is a wide
// bar slider with a header.
template <>
class TouchHorizontalBarSlider<double, double> : public TouchSliderWithOverlay<double, double>, public ControlWithHeader
{
public:
    TouchHorizontalBarSlider (TouchOverlaySupport& support, double minimum, double maximum, double displayMinimum,
                              double displayMaximum, const juce::String& headerText, int scaleType, int polarity,
                              bool showMinusSign, std::unique_ptr<TouchSliderOverlayControl> overlay = nullptr,
                              bool showHeader = true);

    int getOrientation() override { return horizontalDrag; }
    juce::Rectangle<int> getTrackBounds() override;
    int getOverlayWidth() override { return 669; }
    int getOverlayHeight() override { return 210; }
    juce::BorderSize<int> getOverlayMargins() override { return { 83, 52, 83, 52 }; }
    void resized() override;
    void setHeaderText (const juce::String& text) override;
};

template <typename ValueType, typename DisplayType>
class TouchHorizontalBarMixerPadSlider;

// A horizontal bar slider of a mixer pad: no header, the value text left-aligned over the bar.
template <>
class TouchHorizontalBarMixerPadSlider<double, double> : public TouchSliderWithOverlay<double, double>
{
public:
    TouchHorizontalBarMixerPadSlider (TouchOverlaySupport& support, double minimum, double maximum,
                                      double displayMinimum, double displayMaximum, const juce::String& headerText);

    int getOrientation() override { return horizontalDrag; }
    juce::Rectangle<int> getTrackBounds() override;
    int getOverlayWidth() override { return 669; }
    int getOverlayHeight() override { return 210; }
    juce::BorderSize<int> getOverlayMargins() override { return { 83, 52, 83, 52 }; }
    void resized() override;
};

// A coloured value bar over a share of the track's length, growing from the low end (or the centre).
class TouchSliderBarPainter : public SliderPainter
{
public:
    TouchSliderBarPainter (bool vertical, bool bipolar, float lengthFraction, SliderBarColours colours)
        : vertical (vertical), bipolar (bipolar), lengthFraction (lengthFraction), colours (colours)
    {
    }
    void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) override;
    int getDragLength (int pixels) override { return (int) ((float) pixels * lengthFraction); }

    bool vertical;
    bool bipolar;
    float lengthFraction;
    SliderBarColours colours;
};

// A thumb over an image revealed up to the thumb.
class TouchSliderRevealAndThumbPainter : public SliderPainter
{
public:
    TouchSliderRevealAndThumbPainter (juce::Image thumb, juce::Image revealed, bool vertical)
        : thumbImage (std::move (thumb)), revealedImage (std::move (revealed)), vertical (vertical)
    {
    }
    void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) override;

    juce::Image thumbImage;
    juce::Image revealedImage;
    bool vertical;
};

// A thumb alone, moving bottom to top (vertical) or left to right.
class TouchSliderThumbOnlyPainter : public SliderPainter
{
public:
    TouchSliderThumbOnlyPainter (juce::Image thumb, bool vertical) : thumbImage (std::move (thumb)), vertical (vertical)
    {
    }
    void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) override;

    juce::Image thumbImage;
    bool vertical;
};

// A thumb on a 6-pixel track; the thumb's own length is not dragged over.
class TouchSliderTrackAndThumbPainter : public SliderPainter
{
public:
    TouchSliderTrackAndThumbPainter (juce::Image thumb, bool vertical)
        : thumbImage (std::move (thumb)), vertical (vertical)
    {
    }
    void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) override;
    int getDragLength (int pixels) override;

    juce::Image thumbImage;
    bool vertical;
};

using TouchHorizontalBarSliderControl = TouchHorizontalBarSlider<double, double>;
using TouchHorizontalBarMixerPadSliderControl = TouchHorizontalBarMixerPadSlider<double, double>;
