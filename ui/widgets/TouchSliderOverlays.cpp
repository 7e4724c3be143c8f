/*
 * Provides the enlarged sliders shown as overlays: a shared base, a knob and a horizontal bar,
 * both with a header. They take value handling from TouchSliderBase but paint themselves instead
 * of using a painter. The base asks to be closed through closeRequest, either when focus really
 * leaves or on the confirm key; it does not hide itself. Each resized lays out the labels in
 * proportion to the size and ends with valueChanged to refresh the text.
 */
#include "ui/widgets/TouchSliderOverlays.h"

#include "ui/lookandfeel/TouchColours.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

TouchSliderOverlay<double, double>::TouchSliderOverlay (double minimum, double maximum, double displayMinimum,
                                                        double displayMaximum, int scaleType, int polarity,
                                                        bool showMinusSign)
    : TouchSliderBase (minimum, maximum, displayMinimum, displayMaximum, scaleType, polarity, showMinusSign)
{
    focusRingHidden = true;
}

TouchSliderOverlay<double, double>::~TouchSliderOverlay() = default;

// Does nothing unless a reset value is set; otherwise it counts as a user edit and is constrained
// and announced like one.
void TouchSliderOverlay<double, double>::resetToDefault()
{
    if (resetValue.has_value())
        userEdit (*resetValue);
}

void TouchSliderOverlay<double, double>::focusLost (FocusChangeType)
{
    handleFocusLeaving (juce::Component::getCurrentlyFocusedComponent());
}

// Focus moving to a child keeps the overlay open, and focus landing on its own touch target is
// taken straight back. Anything else, including no focused component at all, requests closing.
void TouchSliderOverlay<double, double>::handleFocusLeaving (juce::Component* nowFocused)
{
    if (nowFocused != nullptr && (nowFocused == this || isParentOf (nowFocused)))
        return;

    if (auto* target = getTouchTarget(); target != nullptr && nowFocused == target)
    {
        grabKeyboardFocus();
        return;
    }

    repaint();
    closeRequest.emit();
}

void TouchSliderOverlay<double, double>::hwKeyPressed (int key)
{
    // While a number is being typed, confirm goes to the base class and ends the entry; only the
    // next confirm closes the overlay.
    if (key == confirmKey && ! typing)
        closeRequest.emit();
    else
        TouchSliderBase::hwKeyPressed (key);
}

TouchKnobWithHeaderOverlay<double, double>::TouchKnobWithHeaderOverlay (double minimum, double maximum,
                                                                        double displayMinimum, double displayMaximum,
                                                                        const juce::String& headerText, int scaleType,
                                                                        int polarity, bool showMinusSign)
    : TouchSliderOverlay (minimum, maximum, displayMinimum, displayMaximum, scaleType, polarity, showMinusSign)
{
    setUpHeader (*this, headerText);

    // A bipolar knob resets to the middle of its range, so -12 to 12 gives 0. Other polarities get
    // no reset value here.
    if (polarity == TouchSliderTypes::Bipolar)
        resetValue = (minimum + maximum) / 2.0;
}

void TouchKnobWithHeaderOverlay<double, double>::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Point<float> centre (0.5f * w, 0.5f * h);
    TouchLookAndFeel::drawKnobFace (g, h, centre, 0.085f * h, 0.18f * h);

    const auto [start, end] = SliderValueLaws::knobRingArcAngles (getProportion(), knobSweepDegrees,
                                                                  polarity == TouchSliderTypes::Bipolar);
    // The radii use the same insets as the knob face, so the arc lies on its ring: a height of 400
    // gives 166 outside and 128 inside.
    TouchLookAndFeel::drawValueArc (g, centre, h / 2.0f - 0.085f * h, h / 2.0f - 0.18f * h, start, end,
                                    TouchColours::Base::ringValue);
}

void TouchKnobWithHeaderOverlay<double, double>::resized()
{
    const int w = getWidth();
    // Multiplying before dividing keeps the integer arithmetic from falling to 0. Vertical
    // positions also derive from the width, while paint works from the height, so labels and ring
    // line up on a square component. A width of 500 puts the header at 108, 203.
    headerLabel.setBounds (216 * w / 1000, 407 * w / 1000, 572 * w / 1000, 57 * w / 1000);
    headerLabel.setFont (headerLabel.getFont().withHeight (38.03f));
    valueLabel.setBounds (w / 4, 468 * w / 1000, w / 2, 120 * w / 1000);
    valueLabel.setFont (valueLabel.getFont().withHeight (60.84f));
    // 12 combines JUCE's flags for horizontally centred (4) and top (8).
    valueLabel.setJustificationType (juce::Justification (12));
    valueChanged();
}

void TouchKnobWithHeaderOverlay<double, double>::setHeaderText (const juce::String& text)
{
    ControlWithHeader::setHeaderText (text);
    repaint (headerLabel.getBounds());
}

TouchHorizontalBarSliderOverlay<double, double>::TouchHorizontalBarSliderOverlay (
    double minimum, double maximum, double displayMinimum, double displayMaximum, const juce::String& headerText,
    int scaleType, int polarity, bool showMinusSign)
    : TouchSliderOverlay (minimum, maximum, displayMinimum, displayMaximum, scaleType, polarity, showMinusSign)
{
    setUpHeader (*this, headerText);
}

void TouchHorizontalBarSliderOverlay<double, double>::paint (juce::Graphics& g)
{
    TouchLookAndFeel::drawHorizontalBarSlider (g, getWidth(), getHeight(), (float) getProportion(),
                                               polarity == TouchSliderTypes::Bipolar, value.get() < 0.0);
}

void TouchHorizontalBarSliderOverlay<double, double>::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Header and value share the upper 47.6% of the height, each 40% wide with a 4.5% margin at
    // its outer side. The font heights are fixed and do not follow the size.
    headerLabel.setBounds (45 * w / 1000, 0, 4 * w / 10, 476 * h / 1000);
    headerLabel.setJustificationType (juce::Justification::centredLeft);
    headerLabel.setFont (headerLabel.getFont().withHeight (20.0f / Fonts::titilliumHeightToPoints));
    valueLabel.setBounds (555 * w / 1000, 0, 4 * w / 10, 476 * h / 1000);
    valueLabel.setJustificationType (juce::Justification::centredRight);
    valueLabel.setFont (Fonts::getTitilliumWeb (Fonts::Thin, 34.0f / Fonts::titilliumHeightToPoints));
    valueChanged();
}

void TouchHorizontalBarSliderOverlay<double, double>::setHeaderText (const juce::String& text)
{
    ControlWithHeader::setHeaderText (text);
    repaint (headerLabel.getBounds());
}
