/*
 * Draws scroll bars and linear sliders as flat shapes, and sets up the popup menu of combo boxes.
 * A slider is painted in two passes, a wedge-shaped track and then a triangular thumb, both
 * choosing their direction through the same style helpers. The thumb is placed from the slider's
 * current value and full size, not from the pixel positions passed in. Scroll bar geometry is
 * computed apart from the painting.
 */
#include "ui/lookandfeel/QrxLookAndFeelVariants.h"

#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/TriangleFill.h"

namespace
{
// Bar styles count as linear ones here. A style matching neither this nor isVerticalStyle, such as
// a two-value slider, gets the background and edge lines but no wedge or thumb.
bool isHorizontalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar;
}

bool isVerticalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical;
}

// Linear in the value, clamped to 0..1: on a range of -12 to 12, the value 6 gives 18 / 24 = 0.75.
float proportionOf (const juce::Slider& slider)
{
    const auto range = slider.getRange();
    // Written as a negation so that a NaN length is caught along with an empty range, before the
    // division.
    if (! (range.getLength() > 0.0))
        return 0.0f;
    return (float) juce::jlimit (0.0, 1.0, (slider.getValue() - range.getStart()) / range.getLength());
}
} // namespace

// Insets the thumb by up to 4 px a side, less on a thin bar. A vertical 12 x 100 bar with
// thumbStart 20 and thumbSize 40 gives x 5, y 24, width 3, height 32. The extra 1 px across the
// bar keeps clear of the edge line at 0. Sizes are held at 0, so a thumbSize of 6 there yields an
// empty rectangle.
juce::Rectangle<int> SquaredScrollbarLookAndFeel::thumbArea (int bw, int bh, bool isVertical, int thumbStart,
                                                             int thumbSize)
{
    const int ix = std::min ((bw - 4) / 2, 4);
    const int iy = std::min ((bh - 4) / 2, 4);
    const int t = std::min (bw, bh) - 1;

    if (isVertical)
        return { ix + 1, iy + thumbStart, std::max (0, t - 2 * ix), std::max (0, thumbSize - 2 * iy) };
    return { ix + thumbStart, iy + 1, std::max (0, thumbSize - 2 * ix), std::max (0, t - 2 * iy) };
}

void SquaredScrollbarLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int, int, int width,
                                                 int height, bool isVertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll (Palette::getColour (158));

    const auto thumb = thumbArea (std::min (width, bar.getWidth()), std::min (height, bar.getHeight()), isVertical,
                                  thumbStart, thumbSize);
    g.setColour (Palette::getColour (16));
    g.fillRoundedRectangle (thumb.toFloat(), 1.0f);

    // The edge line lies along the bar's length, on the left when vertical and on top when
    // horizontal.
    g.setColour (juce::Colours::black);
    if (isVertical)
        g.drawVerticalLine (0, 0.0f, (float) bar.getHeight());
    else
        g.drawHorizontalLine (0, 0.0f, (float) bar.getWidth());
}

void SquaredScrollbarLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                                    const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Must come first, as its fillAll would wipe out the thumb.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void SquaredScrollbarLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                              float, float, float, const juce::Slider::SliderStyle style,
                                                              juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto r = juce::Rectangle<int> (x, y, width, height).reduced (4).toFloat();
    g.setColour (Palette::getColour (16).darker (0.5f));

    // The wedge grows towards the maximum: rightwards here, upwards in the vertical case. A 100 x
    // 20 area at the origin gives corners (4, 16), (96, 5) and (96, 16).
    if (isHorizontalStyle (style))
        fillTriangle (g, r.getX(), r.getBottom(), r.getRight(), r.getY() + 1.0f, r.getRight(), r.getBottom());
    else if (isVerticalStyle (style))
        fillTriangle (g, r.getX() + 1.0f, r.getY(), r.getRight(), r.getY(), r.getRight(), r.getBottom());

    g.setColour (juce::Colours::black);
    g.drawHorizontalLine (0, 0.0f, (float) slider.getWidth());
    g.drawVerticalLine (0, 0.0f, (float) slider.getHeight());
}

void SquaredScrollbarLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float,
                                                         float, float, const juce::Slider::SliderStyle style,
                                                         juce::Slider& slider)
{
    const float p = proportionOf (slider);
    const auto background = slider.findColour (juce::Slider::backgroundColourId);

    if (isHorizontalStyle (style))
    {
        // Keeps the 8 px thumb off the edge line at 0 and inside the slider: at width 100, x0 runs
        // from 1 to 92, so the right edge stops at 100.
        const float x0 = (float) (slider.getWidth() - 9) * p + 1.0f;
        const auto box = juce::Rectangle<float> (x0, (float) y + 5.0f, 8.0f, (float) height - 6.0f);
        auto triangle = [&] (float dy)
        {
            fillTriangle (g, box.getX(), box.getY() + dy, box.getRight(), box.getY() + dy, box.getCentreX(),
                          box.getBottom() + dy);
        };

        // A copy in the background colour, shifted 1 px down, goes under the thumb and leaves a
        // thin gap between it and the wedge.
        g.setColour (background);
        triangle (1.0f);
        g.drawLine (x0, (float) y + 2.0f, x0 + 8.0f, (float) y + 2.0f);
        g.setColour (Palette::getColour (16));
        triangle (0.0f);
        (void) width;
    }
    else if (isVerticalStyle (style))
    {
        // Uses 1 - p because y grows downwards: the maximum puts the thumb at the top, y0 = 1.
        const float y0 = (float) (slider.getHeight() - 9) * (1.0f - p) + 1.0f;
        const auto box = juce::Rectangle<float> ((float) x + 5.0f, y0, (float) width - 6.0f, 8.0f);
        auto triangle = [&] (float dx)
        {
            // Points right, towards the wedge's straight side, so the offset copy shifts sideways
            // instead of down.
            fillTriangle (g, box.getX() + dx, box.getY(), box.getRight() + dx, box.getCentreY(), box.getX() + dx,
                          box.getBottom());
        };

        g.setColour (background);
        triangle (1.0f);
        g.drawLine ((float) x + 2.0f, y0, (float) x + 2.0f, y0 + 8.0f);
        g.setColour (Palette::getColour (16));
        triangle (0.0f);
    }
}

// Gives the target as a screen rectangle and names no target component, so JUCE has no component
// from which to take a scale for the menu. The menu is at least as wide as the box, stays in one
// column and opens with the selected item in view.
juce::PopupMenu::Options NonScaledComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    return juce::PopupMenu::Options()
        .withTargetScreenArea (box.getScreenBounds())
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (25);
}
