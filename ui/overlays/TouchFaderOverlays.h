#pragma once

#include "ui/widgets/TouchSliderOverlays.h"

template <typename ValueType, typename DisplayType>
class TouchFaderOverlayBase;

// A fader: a cap image slid over a printed scale, dragged vertically over the height not taken by the cap.
template <>
class TouchFaderOverlayBase<double, double> : public TouchSliderOverlay<double, double>
{
public:
    TouchFaderOverlayBase (double minimum, double maximum, double displayMinimum, double displayMaximum,
                           juce::Image capImage, int scaleType);

    // Never below 1, also for a fader not taller than its cap.
    int getDragLengthInPixels() override { return std::max (1, getHeight() - capHeight); }

    const juce::Image& getCapImage() const noexcept { return capImage; }

    // The colour of the scales.
    static juce::Colour scaleColour() { return juce::Colour (106, 104, 109); }

    // The three cap images compiled into the program.
    static juce::Image faderCapImage();
    static juce::Image thresholdArrowImage();
    static juce::Image minimalCapImage();

protected:
    juce::Image capImage;
    int capHeight;
};

using TouchFaderOverlay = TouchFaderOverlayBase<double, double>;

// An eighths scale, the cap over a value track.
class TouchFaderCapGenericOverlay : public TouchFaderOverlay
{
public:
    using TouchFaderOverlay::TouchFaderOverlay;
    void paint (juce::Graphics& g) override;
};

// A velocity scale (127 to 0), the cap over a value track.
class TouchFaderCapMidiOverlay : public TouchFaderOverlay
{
public:
    using TouchFaderOverlay::TouchFaderOverlay;
    void paint (juce::Graphics& g) override;
};

// A dB scale with headroom (+6 to minus infinity), the cap over a value track.
class TouchFaderCapVolumeOverlay : public TouchFaderOverlay
{
public:
    using TouchFaderOverlay::TouchFaderOverlay;
    void paint (juce::Graphics& g) override;
};

// A dB scale (0 to minus infinity), an arrow over a narrower value track.
class TouchFaderThresholdArrowOverlay : public TouchFaderOverlay
{
public:
    using TouchFaderOverlay::TouchFaderOverlay;
    void paint (juce::Graphics& g) override;
};

// A scale chosen by the scale type, a plain cap.
class TouchFaderCapMinimalOverlay : public TouchFaderOverlay
{
public:
    using TouchFaderOverlay::TouchFaderOverlay;
    void paint (juce::Graphics& g) override;
};

// An overlay that takes no typed digits: the confirm key asks it to close, every other key is ignored.
template <typename Overlay>
class MostKeyPressSwallower : public Overlay
{
public:
    using Overlay::Overlay;

    void hwKeyPressed (int key) override
    {
        if (key == HWFocusable::confirmKey)
            this->closeRequest.emit();
    }
};
