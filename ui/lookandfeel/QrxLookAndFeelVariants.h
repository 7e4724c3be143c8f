#pragma once

#include "ui/lookandfeel/QrxLookAndFeel.h"

// Square scroll bars and wedge-shaped sliders.
class SquaredScrollbarLookAndFeel : public QrxLookAndFeel
{
public:
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

    // The thumb rectangle of a bar (bw x bh the drawn area limited to the bar's size).
    static juce::Rectangle<int> thumbArea (int bw, int bh, bool isVertical, int thumbStart, int thumbSize);
};

// Combo-box popups placed by the box's screen area, so a scaled page does not scale its menus.
class NonScaledComboBoxLookAndFeel : public QrxLookAndFeel
{
public:
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
};
