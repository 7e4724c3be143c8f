/*
 * Paints the faders and loads their cap images. Each paint method draws a scale first and then the
 * cap at the slider's current proportion, so the cap covers the marks beneath it. Scale, cap and
 * drag length all depend on the height of the same cap image, which keeps the printed marks, the
 * picture and the finger's travel in agreement.
 */
#include "ui/overlays/TouchFaderOverlays.h"

#include "ui/overlays/EmbeddedImage.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

juce::Image TouchFaderOverlay::faderCapImage()
{
    return embeddedImage ("fader-cap");
}

juce::Image TouchFaderOverlay::thresholdArrowImage()
{
    return embeddedImage ("fader-threshold-arrow");
}

juce::Image TouchFaderOverlay::minimalCapImage()
{
    return embeddedImage ("fader-cap-minimal");
}

// The height is read from the member, not from the parameter, which has been moved from by then.
// This needs capImage to stay declared before capHeight. An invalid image has height 0, and the
// drag length is then the full height.
TouchFaderOverlayBase<double, double>::TouchFaderOverlayBase (double minimum, double maximum, double displayMinimum,
                                                              double displayMaximum, juce::Image image, int scaleType)
    : TouchSliderOverlay (minimum, maximum, displayMinimum, displayMaximum, scaleType, TouchSliderTypes::Unipolar, true),
      capImage (std::move (image)),
      capHeight (capImage.getHeight())
{
    setOrientation (verticalDrag);
}

void TouchFaderCapGenericOverlay::paint (juce::Graphics& g)
{
    const int c = capImage.getWidth();
    g.setColour (scaleColour());
    TouchLookAndFeel::drawFaderScaleEighths (g, getWidth(), getHeight(), capHeight);
    // The width passed for the track is two thirds of the cap's, rounded up: a cap 100 pixels wide
    // gives 100 - 33 = 67.
    TouchLookAndFeel::drawFaderCapWithValueTrack (g, getWidth(), getHeight(), c - c / 3, (float) getProportion(),
                                                  capImage);
}

void TouchFaderCapMidiOverlay::paint (juce::Graphics& g)
{
    const int c = capImage.getWidth();
    g.setColour (scaleColour());
    TouchLookAndFeel::drawFaderScaleVelocity (g, getWidth(), getHeight(), capHeight);
    TouchLookAndFeel::drawFaderCapWithValueTrack (g, getWidth(), getHeight(), c - c / 3, (float) getProportion(),
                                                  capImage);
}

void TouchFaderCapVolumeOverlay::paint (juce::Graphics& g)
{
    const int c = capImage.getWidth();
    g.setColour (scaleColour());
    TouchLookAndFeel::drawFaderScaleDbWithHeadroom (g, getWidth(), getHeight(), capHeight);
    TouchLookAndFeel::drawFaderCapWithValueTrack (g, getWidth(), getHeight(), c - c / 3, (float) getProportion(),
                                                  capImage);
}

void TouchFaderThresholdArrowOverlay::paint (juce::Graphics& g)
{
    const int c = capImage.getWidth();
    g.setColour (scaleColour());
    TouchLookAndFeel::drawFaderScaleDb (g, getWidth(), getHeight(), capHeight);
    // Here the track gets half the image's width, rounded up, so 91 gives 46.
    TouchLookAndFeel::drawFaderCapWithValueTrack (g, getWidth(), getHeight(), c - c / 2, (float) getProportion(),
                                                  capImage);
}

void TouchFaderCapMinimalOverlay::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour (scaleColour());

    // The cases mix constants from two sets in one int, so their values must not collide. A scale
    // type without a case gets the eighths scale.
    switch (scaleType)
    {
        case TouchSliderTypes::SquareLaw:
        case TouchSliderTypes::SquareLaw24dB:
            TouchLookAndFeel::drawFaderScaleDbWithHeadroom (g, w, h, capHeight);
            break;
        case TouchSliderTypes::SquareLawAttenuating: TouchLookAndFeel::drawFaderScaleDb (g, w, h, capHeight); break;
        case TouchSliderTypes::Linear: TouchLookAndFeel::drawFaderScaleVelocity (g, w, h, capHeight); break;
        case SliderValueLaws::faderLaw: TouchLookAndFeel::drawFaderScaleFromMarks (g, w, h, capHeight, true); break;
        case SliderValueLaws::plainNumber: TouchLookAndFeel::drawFaderScaleMinorTicks (g, w, h, capHeight); break;
        default: TouchLookAndFeel::drawFaderScaleEighths (g, w, h, capHeight); break;
    }

    TouchLookAndFeel::drawFaderCap (g, w, h, (float) getProportion(), capImage);
}
