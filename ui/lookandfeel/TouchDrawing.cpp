// The static drawing operations of the touch look-and-feel.
#include "ui/lookandfeel/TouchLookAndFeel.h"

#include "ui/lookandfeel/GainLaws.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchColours.h"

#include <cmath>

namespace
{
// A cubic imitates a quarter circle best with its control points at about 0.448 of the radius from
// the corner, so this gives nearly circular bends.
constexpr float controlFactor = 0.45f; // cubic control points at 0.45 of the radius from the corner
constexpr float tickLabelPoints = 14.0f;
const juce::Colour tickColour { 0xff6a686d };
const juce::Colour labelColour { 0xffc7ced1 };

// A proportion that is safe to scale into pixels.
float proportion (float p)
{
    return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
}

// The position of travel q in a fader scale.
float travelY (int h, int k, float q)
{
    // Keeps k / 2 free at both ends. With h = 200 and k = 20, q = 0 lands at 10 and q = 1 at 190.
    return (float) (h - k) * q + (float) k / 2.0f;
}

// Draws two strokes that leave the middle of the width free: for w = 64 they cover 12 to 24 and 40
// to 52. The row is rounded to a whole pixel, so the line stays sharp.
void majorTick (juce::Graphics& g, int w, float y)
{
    const auto row = juce::roundToInt (y);
    g.fillRect (3 * w / 16, row, 3 * w / 16, 1);
    g.fillRect (10 * w / 16, row, 3 * w / 16, 1);
}

// Shorter strokes beside the same middle gap, 20 to 24 and 40 to 44 for w = 64. The y stays
// fractional, so at 10.5 the line is blended over two rows unless the caller rounds it.
void minorTick (juce::Graphics& g, int w, float y)
{
    g.fillRect (juce::Rectangle<float> ((float) (5 * w / 16), y, (float) (w / 16), 1.0f));
    g.fillRect (juce::Rectangle<float> ((float) (10 * w / 16), y, (float) (w / 16), 1.0f));
}

// `text` is read as UTF-8 and `gain` is a linear factor, not decibels; 0.0 is allowed and marks
// the bottom.
struct ScaleLabel
{
    const char* text;
    double gain;
};

// Majors with labels at q = 1 - sqrt (gain / maxGain), then the given minors.
void drawLabelledScale (juce::Graphics& g, int w, int h, int k, std::initializer_list<ScaleLabel> labels,
                        double maxGain, std::initializer_list<std::pair<float, float>> minorsBetween, bool roundMinors)
{
    // The largest gain gives 0, the top, and a gain of 0 gives 1, the bottom.
    const auto q = [maxGain] (double gain) { return (float) (1.0 - std::sqrt (gain / maxGain)); };
    const auto font = TouchLookAndFeel::scaleTickLabelFont();

    for (const auto& label : labels)
    {
        const auto y = travelY (h, k, q (label.gain));
        g.setColour (tickColour);
        majorTick (g, w, y);
        g.setColour (labelColour);
        g.setFont (font);
        // With right justification the x given is where the text ends, so labels finish at the
        // right edge. The y is the baseline: a tick at 100 gives 105, which centres the digits
        // roughly on the tick.
        g.drawSingleLineText (juce::String::fromUTF8 (label.text), w, (int) (tickLabelPoints / 2.0f + y - 1.0f) - 1,
                              juce::Justification::right);
    }

    g.setColour (tickColour);

    // `to` is a distance from `from`, not an end position, as `between` builds the pairs; their
    // sum is the travel.
    for (const auto& [from, to] : minorsBetween)
    {
        const auto y = travelY (h, k, from + to);
        minorTick (g, w, roundMinors ? (float) juce::roundToInt (y) : y);
    }
}

// Positions between two marks: at one and two thirds, or halfway.
std::pair<float, float> between (float a, float b, float fraction)
{
    // The second value is the offset from `a`: between (0.2, 0.5, 1/3) returns 0.2 and 0.1, which
    // the scale adds up to 0.3.
    return { a, (b - a) * fraction };
}

// Must stay the same curve as the one in drawLabelledScale, otherwise the minor ticks would drift
// from the labels they subdivide. For example, qOf (0.1) is about 0.684.
float qOf (double gain, double maxGain = 1.0)
{
    return (float) (1.0 - std::sqrt (gain / maxGain));
}
} // namespace

juce::Font TouchLookAndFeel::scaleTickLabelFont()
{
    return Fonts::getTitilliumWeb (Fonts::Thin, Fonts::titilliumHeightForPoints (tickLabelPoints));
}

// The font is made on the first call and kept, unlike the tick label font, which is made anew each
// time.
const juce::Font& TouchLookAndFeel::scaleLabelFont()
{
    static const juce::Font font = Fonts::getTitilliumWeb (Fonts::Thin, Fonts::titilliumHeightForPoints (10.0f));
    return font;
}

int TouchLookAndFeel::scaleLabelColumnWidth()
{
    // Measured once, with the text that sets the column width for the scale drawn from marks.
    static const int width = scaleLabelFont().getStringWidth ("-30");
    return width;
}

juce::Path TouchLookAndFeel::roundedConnectorPath (float x1, float y1, float x2, float y2, bool bendDown, int endMode,
                                                   float radius1, float radius2)
{
    // Bit 1 rounds the first end and bit 2 the second, so 0 leaves both plain and 3 rounds both.
    bool roundFirst = (endMode & 1) != 0, roundSecond = (endMode & 2) != 0;

    // The code below bends inwards from a left and a right end. Radii and rounding flags are
    // swapped along with the points, so each stays with the end the caller meant.
    if (x1 > x2)
    {
        std::swap (x1, x2);
        std::swap (y1, y2);
        std::swap (radius1, radius2);
        std::swap (roundFirst, roundSecond);
    }

    // Positive y points down. The leg is half a pixel shorter than the radius: radius 6 gives 5.5
    // downwards or -5.5 upwards.
    const auto bend = [bendDown] (float r) { return bendDown ? r - 0.5f : -(r - 0.5f); };
    juce::Path path;

    if (roundFirst)
    {
        const auto s = bend (radius1);
        path.startNewSubPath (x1, y1 + s);
        path.cubicTo (x1, y1 + s * controlFactor, x1 + radius1 * controlFactor, y1, x1 + radius1, y1);
    }
    else
    {
        // A plain end is pulled in by half a pixel, and the other end does the same.
        path.startNewSubPath (x1 + 0.5f, y1);
    }

    if (roundSecond)
    {
        const auto s = bend (radius2);
        path.lineTo (x2 - radius2, y2);
        path.cubicTo (x2 - radius2 * controlFactor, y2, x2, y2 + s * controlFactor, x2, y2 + s);
    }
    else
    {
        path.lineTo (x2 - 0.5f, y2);
    }

    return path;
}

void TouchLookAndFeel::drawRoundedConnector (juce::Graphics& g, juce::Colour colour, float thickness, float x1, float y1,
                                             float x2, float y2, bool bendDown, int endMode, float radius1, float radius2)
{
    g.setColour (colour);
    g.strokePath (roundedConnectorPath (x1, y1, x2, y2, bendDown, endMode, radius1, radius2),
                  juce::PathStrokeType (thickness));
}

// Here the rounded ends leave sideways and the run between them is vertical. Ends are ordered by
// x, yet the first corner goes down from y1 and the second arrives from above y2, so after that
// ordering y1 should be the upper point.
void TouchLookAndFeel::drawRoundedVerticalConnector (juce::Graphics& g, juce::Colour colour, float thickness, float x1,
                                                     float y1, float x2, float y2, int bendMode, int endMode,
                                                     float radius1, float radius2)
{
    bool roundFirst = (endMode & 1) != 0, roundSecond = (endMode & 2) != 0;

    if (x1 > x2)
    {
        std::swap (x1, x2);
        std::swap (y1, y2);
        std::swap (radius1, radius2);
        std::swap (roundFirst, roundSecond);
    }

    // The half pixel puts a horizontal stretch on the centre of a pixel row, so a one-pixel stroke
    // fills that row alone.
    y1 += 0.5f;
    y2 += 0.5f;
    // Mode 2 bends to the left; every other value bends to the right.
    const auto bend = [bendMode] (float r) { return bendMode == 2 ? -(r - 0.5f) : r - 0.5f; };
    juce::Path path;

    if (roundFirst)
    {
        const auto s = bend (radius1);
        path.startNewSubPath (x1 + s, y1);
        path.cubicTo (x1 + s * controlFactor, y1, x1, y1 + radius1 * controlFactor, x1, y1 + radius1);
    }
    else
    {
        path.startNewSubPath (x1, y1);
    }

    if (roundSecond)
    {
        const auto s = bend (radius2);
        path.lineTo (x2, y2 - radius2);
        path.cubicTo (x2, y2 - radius2 * controlFactor, x2 + s * controlFactor, y2, x2 + s, y2);
    }
    else
    {
        path.lineTo (x2, y2);
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness));
}

void TouchLookAndFeel::drawFaderScaleDb (juce::Graphics& g, int w, int h, int k)
{
    // Positions of the labels that enclose minor ticks, with gain = 10^(dB / 20), so -9 dB is
    // 10^-0.45. They come to about 0.404, 0.684 and 0.822. The thirds between the first two then
    // fall near 0.50 and 0.59, and the 1.0f used below is the position of the "-inf" label.
    const auto m9 = qOf (std::pow (10.0, -0.45)), m20 = qOf (0.1), m30 = qOf (std::pow (10.0, -1.5));
    drawLabelledScale (g, w, h, k,
                       { { "0", 1.0 },
                         { "-3", std::pow (10.0, -0.15) },
                         { "-9", std::pow (10.0, -0.45) },
                         { "-20", 0.1 },
                         { "-30", std::pow (10.0, -1.5) },
                         { "-inf", 0.0 } },
                       1.0,
                       { between (m9, m20, 1.0f / 3.0f), between (m9, m20, 2.0f / 3.0f), between (m20, m30, 0.5f),
                         between (m30, 1.0f, 1.0f / 3.0f), between (m30, 1.0f, 2.0f / 3.0f) },
                       false);
}

void TouchLookAndFeel::drawFaderScaleDbWithHeadroom (juce::Graphics& g, int w, int h, int k)
{
    // Using the fader's largest gain as the reference puts that gain at the top and moves 0 dB
    // further down. The same value must go to both `q` and drawLabelledScale, or ticks and labels
    // would disagree. The final `true` rounds minor ticks to whole rows, like the majors.
    const double maxGain = maxFaderGain;
    const auto q = [maxGain] (double gain) { return qOf (gain, maxGain); };
    const auto p6 = q (std::pow (10.0, 0.3)), p3 = q (std::pow (10.0, 0.15)), zero = q (1.0);
    const auto m9 = q (std::pow (10.0, -0.45)), m20 = q (0.1), m30 = q (std::pow (10.0, -1.5));
    drawLabelledScale (g, w, h, k,
                       { { "+6", std::pow (10.0, 0.3) },
                         { "+3", std::pow (10.0, 0.15) },
                         { "0", 1.0 },
                         { "-3", std::pow (10.0, -0.15) },
                         { "-9", std::pow (10.0, -0.45) },
                         { "-20", 0.1 },
                         { "-30", std::pow (10.0, -1.5) },
                         { "-\xe2\x88\x9e", 0.0 } },
                       maxGain,
                       { between (p6, p3, 1.0f / 3.0f), between (p6, p3, 2.0f / 3.0f), between (p3, zero, 1.0f / 3.0f),
                         between (p3, zero, 2.0f / 3.0f), between (m9, m20, 1.0f / 3.0f), between (m9, m20, 2.0f / 3.0f),
                         between (m20, m30, 0.5f), between (m30, 1.0f, 1.0f / 3.0f), between (m30, 1.0f, 2.0f / 3.0f) },
                       true);
}

void TouchLookAndFeel::drawFaderScaleVelocity (juce::Graphics& g, int w, int h, int k)
{
    const char* labels[] { "127", "96", "64", "32", "0" };
    const auto font = scaleTickLabelFont();

    for (int i = 0; i < 5; ++i)
    {
        // Labels are spaced evenly by quarters: h = 200 and k = 20 give rows 10, 55, 100, 145 and
        // 190.
        const auto y = travelY (h, k, (float) i * 0.25f);
        g.setColour (tickColour);
        majorTick (g, w, y);
        g.setColour (labelColour);
        g.setFont (font);
        g.drawSingleLineText (labels[i], w, (int) (tickLabelPoints / 2.0f + y) - 1, juce::Justification::right);
    }
}

void TouchLookAndFeel::drawFaderScaleEighths (juce::Graphics& g, int w, int h, int k)
{
    g.setColour (tickColour);

    for (int i = 0; i <= 8; ++i)
        majorTick (g, w, travelY (h, k, (float) i / 8.0f));

    // Relies on the tick colour set above, as the minor tick function sets none. Together they
    // draw nine majors with two minors in each of the eight gaps.
    drawFaderScaleMinorTicks (g, w, h, k);
}

// Paints in whatever colour the graphics context holds, so callers set it first. Ticks sit at one
// and two thirds of each eighth; the first is at 1/24 of the travel.
void TouchLookAndFeel::drawFaderScaleMinorTicks (juce::Graphics& g, int w, int h, int k)
{
    for (int i = 0; i < 8; ++i)
        for (int third = 1; third <= 2; ++third)
            minorTick (g, w, travelY (h, k, ((float) i + (float) third / 3.0f) / 8.0f));
}

void TouchLookAndFeel::drawFaderScaleFromMarks (juce::Graphics& g, int w, int h, int k, bool drawTicks)
{
    g.setFont (scaleTickLabelFont());
    g.setColour (tickColour);

    const auto& marks = volumeFaderScaleMarks();
    // Below 150 pixels of travel only the major marks keep their labels, "+6", "0", "-30" and
    // "-60", so the text does not crowd. Ticks are not thinned out.
    const bool everyLabel = h - k >= 150;
    // Text is right aligned here, so a label as wide as "-30" ends up centred on w / 8.
    const int labelRight = w / 8 + scaleLabelColumnWidth() / 2;
    const auto infinity = minusInfinityLabel();

    for (const auto& mark : marks)
    {
        if (everyLabel || mark.major)
        {
            g.setFont (mark.label == infinity
                           ? Fonts::getTitilliumWeb (Fonts::Thin, Fonts::titilliumHeightForPoints (15.0f))
                           : scaleLabelFont());
            // The added 4 drops the baseline below the mark to centre the text on it: position 0.5
            // with h = 200 and k = 20 gives 103, while the tick lies at 100.
            const int baseline = k / 2 + (int) ((float) (h - k) * mark.position + 4.0f) - 1;
            g.drawSingleLineText (mark.label, labelRight, baseline, juce::Justification::right);
        }

        // Minor marks get the long tick too; `major` only decides about labels.
        if (drawTicks)
            majorTick (g, w, (float) (h - k) * mark.position + (float) k / 2.0f);
    }
}

void TouchLookAndFeel::drawFaderCap (juce::Graphics& g, int w, int h, float p, const juce::Image& capImage)
{
    if (! capImage.isValid())
        return;

    // The cap travels over the height it does not fill, with p = 1 at the top. For h = 200, a
    // 20-pixel cap and p = 0.25, its top is 135 + 2 = 137.
    g.drawImageAt (capImage, (w - capImage.getWidth()) / 2,
                   (int) ((float) (h - capImage.getHeight()) * (1.0f - proportion (p))) + 2);
}

void TouchLookAndFeel::drawFaderCapWithValueTrack (juce::Graphics& g, int w, int h, int trackWidth, float p,
                                                   const juce::Image& capImage)
{
    // Without a cap image the track uses the full height, and the value is still shown.
    const int k = capImage.isValid() ? capImage.getHeight() : 0;
    const int y0 = (int) ((float) (h - k) * (1.0f - proportion (p)));
    const juce::Rectangle<float> track ((float) ((w - trackWidth) / 2), (float) (k / 2), (float) trackWidth,
                                        (float) (h - k + 1));

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (juce::Colours::black.brighter (0.5f));
    g.drawRoundedRectangle (track, 2.0f, 1.0f);
    g.setColour (TouchColours::SliderBarColours::value);
    // The fill runs from the level down to the end of the track, as y0 is added to the top and
    // taken from the height. With h = 200, k = 20 and p = 0.25 it spans 145 to 191.
    g.fillRoundedRectangle ({ track.getX(), (float) (k / 2 + y0), (float) (trackWidth + 1), (float) (h - k + 1 - y0) },
                            2.0f);
    // Drawn last so that the cap covers the upper edge of the fill.
    drawFaderCap (g, w, h, p, capImage);
}

void TouchLookAndFeel::drawBarSliderBar (juce::Graphics& g, juce::Rectangle<int> bounds, float p, bool vertical,
                                         bool bipolar, juce::Colour background, juce::Colour outline, juce::Colour bar)
{
    g.setColour (background);
    g.fillRect (bounds);
    g.setColour (outline);
    g.drawRect (bounds, 1);

    // Two pixels leave room for the outline and a one-pixel strip of background around the bar.
    const auto inner = bounds.reduced (2);
    const int length = vertical ? inner.getHeight() : inner.getWidth();
    // A bipolar bar grows from the middle: length 100 and p = 0.3 fill 30 to 50.
    const int origin = bipolar ? length / 2 : 0;
    const int v = (int) ((float) length * proportion (p));
    const int lo = std::min (origin, v);
    // At least two pixels stay filled, so a bar at its origin remains visible.
    const int hi = std::max (std::max (origin, v), lo + 2);

    g.setColour (bar);

    // Vertical bars count from the bottom edge, hence the subtraction of `hi`.
    if (vertical)
        g.fillRect (inner.getX(), inner.getBottom() - hi, inner.getWidth(), hi - lo);
    else
        g.fillRect (inner.getX() + lo, inner.getY(), hi - lo, inner.getHeight());
}

void TouchLookAndFeel::drawHorizontalBarSlider (juce::Graphics& g, int w, int h, float p, bool bipolar, bool negative)
{
    g.fillAll (TouchColours::SliderBarColours::barBackground);

    // Sizes are thousandths of the component, truncated to whole pixels: w = 200 gives a 192-pixel
    // frame starting at x = 4.
    const int e = w * 963 / 1000, m = h * 471 / 1000;
    const int x0 = (w - e) / 2, y0 = h * 476 / 1000;

    g.setColour (TouchColours::SliderBarColours::outline);
    g.drawRect (x0, y0, e, m, 1);
    g.setColour (TouchColours::SliderBarColours::background);
    g.fillRect (x0 + 1, y0 + 1, e - 2, m - 2);

    g.setColour (TouchColours::SliderBarColours::outline);

    for (int n = 1; n <= 47; ++n)
    {
        const auto x = (float) (x0 + n * e / 48);
        // Every twelfth tick marks a quarter of the frame and is the tallest, other even ticks are
        // medium and odd ones short: 18, 5 and 2 pixels at h = 100.
        const int rise = n % 12 == 0 ? h * 186 / 1000 : (n % 2 == 0 ? h * 57 / 1000 : h * 24 / 1000);
        const auto bottom = 0.87f * (float) m + (float) y0;
        g.drawLine (x, bottom, x, bottom - (float) rise);
    }

    const int length = e - 4;
    // The 2 skips the frame and a gap, so `v` counts from the frame's left edge. With e = 192 and
    // p = 0.25, v is 49: a one-sided bar starts at 2 and is 47 long, a bipolar one runs from 49 to
    // the centre at 95.
    const int v = (int) ((float) length * proportion (p)) + 2;
    const int centre = (e - 2) / 2;
    const int start = bipolar ? std::min (centre, v) : 2;
    int size = (bipolar ? std::max (v, centre) : v) - start;

    // A short bar is set to 2 pixels, exactly the width of the white marker.
    if (size < 3)
        size = 2;

    int barHeight = m - 4;

    if (barHeight < 3)
        barHeight = 2;

    const int barX = std::min (w - 2, x0 + start), barY = std::min (h - 2, y0 + 2);
    g.setColour (TouchColours::SliderBarColours::value);
    g.fillRect (barX, barY, size, barHeight);

    // The marker sits on the moving end, which is the left one for negative bipolar values.
    // `negative` comes from the caller and has to agree with `p`, or the marker lands at the
    // centre end.
    const int marker = bipolar && negative ? barX + 1 : barX + size - 1;
    g.setColour (juce::Colours::white);
    g.fillRect (marker - 1, barY, 2, barHeight);
}

void TouchLookAndFeel::drawRevealedImage (juce::Graphics& g, juce::Rectangle<int> r, const juce::Image& thumb,
                                          const juce::Image& bar, bool vertical, float p,
                                          juce::RectanglePlacement placement)
{
    if (! bar.isValid())
        return;

    p = proportion (p);
    const int thumbWidth = thumb.isValid() ? thumb.getWidth() : 0, thumbHeight = thumb.isValid() ? thumb.getHeight() : 0;

    if (! vertical)
    {
        // The reveal ends under the middle of the thumb: a width of 200, a 20-pixel thumb and p =
        // 0.5 give 90 + 10 = 100. The limit keeps the clip inside the bar image.
        const int width = juce::jlimit (0, bar.getWidth(),
                                        (int) ((float) (r.getWidth() - thumbWidth) * p) + thumbWidth / 2);

        if (width > 0)
            g.drawImage (bar.getClippedImage ({ 0, 0, width, bar.getHeight() }),
                         juce::Rectangle<int> (r.getX(), r.getY(), width, r.getHeight()).toFloat(), placement);
    }
    else
    {
        // The vertical form keeps the lower part of the image and anchors it to the bottom, so it
        // grows upwards.
        const int revealed = juce::jlimit (0, bar.getHeight(),
                                           (int) ((float) (r.getHeight() - thumbHeight) * p) + thumbHeight / 2);

        if (revealed > 0)
            g.drawImage (bar.getClippedImage ({ 0, bar.getHeight() - revealed, bar.getWidth(), revealed }),
                         juce::Rectangle<int> (r.getX(), r.getBottom() - revealed, r.getWidth(), revealed).toFloat(),
                         placement);
    }
}

void TouchLookAndFeel::drawThumbImage (juce::Graphics& g, juce::Rectangle<int> r, const juce::Image& image,
                                       bool vertical, float p, juce::RectanglePlacement placement)
{
    if (! image.isValid())
        return;

    p = proportion (p);
    // The whole rectangle is shifted, not cut to the image, so a centred placement carries the
    // image along. For a height of 200 and a 20-pixel image the shift runs from +92 at p = 0 to
    // -88 at p = 1. The extra 2 lowers the image in both orientations.
    const auto area = vertical
                          ? r.withPosition (r.getX(), r.getY() + (r.getHeight() - image.getHeight()) / 2
                                                          - (int) ((float) (r.getHeight() - image.getHeight()) * p) + 2)
                          : r.withPosition (r.getX() + (int) ((float) (r.getWidth() - image.getWidth()) * p)
                                                - (r.getWidth() - image.getWidth()) / 2,
                                            r.getY() + 2);
    g.drawImage (image, area.toFloat(), placement);
}

void TouchLookAndFeel::drawThumbTrackAndImage (juce::Graphics& g, juce::Rectangle<int> r, const juce::Image& image,
                                               bool vertical, float p)
{
    if (! image.isValid())
        return;

    p = proportion (p);
    const int imageLength = vertical ? image.getHeight() : image.getWidth();
    // One image length shorter than the area, which leaves half an image free at either end.
    const int trackLength = (vertical ? r.getHeight() : r.getWidth()) - imageLength;
    const auto track = vertical ? juce::Rectangle<int> (6, trackLength).withCentre (r.getCentre())
                                : juce::Rectangle<int> (trackLength, 6).withCentre (r.getCentre());

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (track.toFloat(), 3.0f);

    // Travel is centred on the track: an area of 200 and an image of 20 give a track of 180 and
    // shifts from -80 to 80. The vertical case negates the shift so that larger values move up.
    const int shift = (int) ((float) (trackLength - imageLength) * p) - (trackLength - imageLength) / 2;
    const auto area = vertical ? track.translated (0, -shift + 2) : track.translated (shift, 2);
    // The target is only as thick as the track, so the image keeps its own size and is merely
    // centred on it.
    g.drawImage (image, area.toFloat(), juce::RectanglePlacement::doNotResize | juce::RectanglePlacement::centred);
}

void TouchLookAndFeel::drawValueArc (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                                     float startAngle, float endAngle, juce::Colour colour)
{
    // Arcs of 0.9 degrees or less are skipped. The negated comparison also rejects angles that are
    // not a number.
    if (! (std::abs (endAngle - startAngle) > juce::MathConstants<float>::pi / 200.0f))
        return;

    juce::Path arc;
    // The outer edge starts a new sub-path and the inner edge continues it in the opposite
    // direction, so closing the path yields a band, not two pie shapes.
    arc.addCentredArc (centre.x, centre.y, outerRadius, outerRadius, 0.0f, startAngle, endAngle, true);
    arc.addCentredArc (centre.x, centre.y, innerRadius, innerRadius, 0.0f, endAngle, startAngle, false);
    arc.closeSubPath();
    g.setColour (colour);
    g.fillPath (arc);
}

void TouchLookAndFeel::drawKnobRing (juce::Graphics& g, juce::Point<float> centre, float outerRadius,
                                     float ringInnerRadius, float discRadius)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    g.setColour (TouchColours::KnobColours::knob);
    g.fillEllipse (juce::Rectangle<float> (2 * outerRadius, 2 * outerRadius).withCentre (centre));

    juce::Path ring;
    // JUCE angles run clockwise from the top, so the ring goes from about 204 to 516 degrees,
    // passing the top at 360 and leaving a gap of about 48 degrees at the bottom.
    ring.addCentredArc (centre.x, centre.y, outerRadius - 2, outerRadius - 2, 0.0f, 1.133f * pi, 2.867f * pi, true);
    ring.addCentredArc (centre.x, centre.y, ringInnerRadius, ringInnerRadius, 0.0f, 2.867f * pi, 1.133f * pi, false);
    ring.closeSubPath();
    g.setColour (TouchColours::KnobColours::ring);
    g.fillPath (ring);

    // Painted after the ring, so the disc covers the ring wherever they overlap.
    g.setColour (TouchColours::KnobColours::disc);
    g.fillEllipse (juce::Rectangle<float> (2 * discRadius, 2 * discRadius).withCentre (centre));
}

void TouchLookAndFeel::drawKnobFace (juce::Graphics& g, float size, juce::Point<float> centre, float inset1, float inset2)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    g.fillAll (TouchColours::KnobColours::faceBackground);

    g.setColour (TouchColours::KnobColours::faceLine1);
    g.fillEllipse (0.0f, 0.0f, size, size);
    g.fillEllipse (inset1, inset1, size - 2 * inset1, size - 2 * inset1);
    g.fillEllipse (inset2, inset2, size - 2 * inset2, size - 2 * inset2);

    g.setColour (TouchColours::KnobColours::faceTicks);

    // The 65 ticks span the same arc as the ring in drawKnobRing, about 4.9 degrees apart; i = 32
    // is exactly at the top. To move the end stops, change both functions.
    for (int i = 0; i <= 64; ++i)
    {
        const auto angle = 1.133f * pi + (2.867f - 1.133f) * pi * (float) i / 64.0f;
        const auto outer = centre.getPointOnCircumference (0.469f * size, angle);
        const auto inner = centre.getPointOnCircumference (0.446f * size, angle);
        g.drawLine ({ outer, inner });
    }
}

void TouchLookAndFeel::drawComboBoxText (juce::Graphics& g, int w, int h, bool hasTitle, bool indent,
                                         const juce::String& text, juce::Colour colour, const juce::Font& font,
                                         juce::Justification justification)
{
    // This is the largest 32-bit signed integer, shown as a dash instead of a number.
    const auto shown = text == "2147483647" ? juce::String ("-") : text;
    // A title reserves roughly the top 30 percent: h = 40 gives t = 27, so the text box starts at
    // y = 15 and is 23 high.
    const int t = hasTitle ? h * 695 / 1000 : h;
    g.setColour (colour);
    g.setFont (font);
    g.drawText (shown, indent ? 1 : 0, h - t + 2, w / 2, t - 4, justification, true);
}

void TouchLookAndFeel::drawComboBoxUnderline (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> bounds)
{
    const auto w = (float) bounds.getWidth(), h = (float) bounds.getHeight();
    juce::Path path;
    // The shape is built as if the bounds began at the origin and moved into place afterwards.
    // Offsets of half a pixel centre the one-pixel stroke on the bottom row, with both ends
    // curving up by 5 pixels.
    path.startNewSubPath (0.5f, h - 5.5f);
    path.cubicTo (0.5f, h - 2.25f, 2.25f, h, 5.5f, h - 0.5f);
    path.lineTo (w - 5.5f, h - 0.5f);
    path.cubicTo (w - 2.75f, h, w - 0.5f, h - 2.25f, w - 0.5f, h - 5.5f);

    if (bounds.getPosition() != juce::Point<int>())
        path.applyTransform (juce::AffineTransform::translation ((float) bounds.getX(), (float) bounds.getY()));

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
