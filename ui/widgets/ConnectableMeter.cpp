/*
 * Draws a level meter from three elements: peak, RMS and peak hold. Any element message makes
 * update() recompute all three levels and compare the resulting rectangles with those last
 * painted, so that only the changed strip is repainted. paint() derives the same rectangles again,
 * reveals the peak and RMS images through them, and records them for the next comparison.
 */
#include "ui/widgets/ConnectableMeter.h"

#include "ui/widgets/AssetMap.h"

#include <cmath>

// The hold size is capped at 1048576 while still unsigned, so the cast to int cannot make it
// negative.
ConnectableMeter::ConnectableMeter (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                    const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds),
      direction (data.direction),
      invert (data.invert),
      inactiveImage (assets.findImage (data.inactiveImage)),
      peakImage (assets.findImage (data.peakImage)),
      rmsImage (assets.findImage (data.rmsImage)),
      peakHoldSize ((int) std::min (data.peakHoldSize, 1u << 20)),
      peakHoldColour (data.peakHoldColour)
{
    peakHandle = std::make_unique<ConnectedElementHandle> (elements.find (data.peakHandle), this);
    rmsHandle = std::make_unique<ConnectedElementHandle> (elements.find (data.rmsHandle), this);
    holdHandle = std::make_unique<ConnectedElementHandle> (elements.find (data.peakHoldHandle), this);
    // Needs all three handles, so it runs after the last is made.
    update();
}

ConnectableMeter::~ConnectableMeter()
{
    stopListening();
}

// Gives the value's place in its display range as 0 to 1. For -60 to 0 a value of -15 gives 45 /
// 60 = 0.75, or 0.25 when inverted.
double ConnectableMeter::levelOf (const ElementHandle& handle, bool invert)
{
    if (! handle.isValid())
        return invert ? 1.0 : 0.0;

    const auto range = handle.getDisplayRange();
    const double width = range.end - range.start;
    double x = 0.0;

    // An empty range has no place for the value: it reads as the bottom.
    if (width != 0.0 && std::isfinite (width))
        x = (handle.getValue() - range.start) / width;
    // Must come before the clamp, which lets NaN through. An infinite result also reads as the
    // bottom, not the top.
    if (! std::isfinite (x))
        x = 0.0;

    x = juce::jlimit (0.0, 1.0, x);
    return invert ? 1.0 - x : x;
}

juce::Rectangle<int> ConnectableMeter::barRectangle (Direction dir, double level, juce::Point<int> size)
{
    const int W = size.x, H = size.y;
    // Length of the uncovered part, truncated so that the bar rounds up: level 0.33 of 10 pixels
    // leaves 6 uncovered and a bar of 4.
    auto cut = [level] (int length) { return juce::jlimit (0, length, (int) ((1.0 - level) * length)); };

    switch (dir)
    {
        case Data::Up:
        {
            const int c = cut (H);
            return { 0, c, W, H - c };
        }
        case Data::Down:
        {
            const int c = cut (H);
            return { 0, 0, W, H - c };
        }
        case Data::Left:
        {
            const int c = cut (W);
            return { c, 0, W - c, H };
        }
        case Data::Right:
        {
            const int c = cut (W);
            return { 0, 0, W - c, H };
        }
        case Data::UpDown:
        {
            // The bar grows from the middle. With H = 100, level 0.75 fills rows 25 to 49 and
            // level 0.25 rows 50 to 74. For an odd height both halves include the middle row: 101
            // gives h2 = 50 and b = 51.
            const int h2 = (int) (H * 0.5);
            const int b = H - h2;
            if (level > 0.5)
            {
                const int k = std::min (b, (int) (2.0 * b * (1.0 - level)));
                return { 0, k, W, b - k };
            }
            if (level < 0.5)
            {
                const int m = std::min (b, (int) (2.0 * b * level));
                return { 0, h2, W, b - m };
            }
            // Exactly the middle shows no bar.
            return {};
        }
        case Data::LeftRight:
        {
            // Same scheme sideways: with W = 100, level 0.75 fills columns 50 to 74 and level 0.25
            // columns 25 to 49.
            const int w2 = (int) (W * 0.5);
            const int b = W - w2;
            if (level > 0.5)
            {
                const int k = std::min (b, (int) (2.0 * b * (1.0 - level)));
                return { w2, 0, b - k, H };
            }
            if (level < 0.5)
            {
                const int m = std::min (b, (int) (2.0 * b * level));
                return { m, 0, b - m, H };
            }
            return {};
        }
        default: return {};
    }
}

// Centres a line of holdSize on the level: Up with H = 100, level 0.75 and size 4 starts at 25 - 2
// = 23. At the ends it may reach outside the component. The two centred directions have no hold
// line.
juce::Rectangle<int> ConnectableMeter::holdRectangle (Direction dir, double level, juce::Point<int> size, int holdSize)
{
    const int W = size.x, H = size.y;

    switch (dir)
    {
        case Data::Up: return { 0, (int) (H * (1.0 - level)) - holdSize / 2, W, holdSize };
        case Data::Down: return { 0, (int) (H * level) - holdSize / 2, W, holdSize };
        case Data::Left: return { (int) (W * (1.0 - level)) - holdSize / 2, 0, holdSize, H };
        case Data::Right: return { (int) (W * level) - holdSize / 2, 0, holdSize, H };
        default: return {};
    }
}

juce::Rectangle<int> ConnectableMeter::changedArea (juce::Rectangle<int> before, juce::Rectangle<int> after)
{
    juce::RectangleList<int> area;
    if (! before.isEmpty())
        area.add (before);
    if (! after.isEmpty())
        area.add (after);

    // What both rectangles cover looks the same before and after. A bar shrinking from rows 25 to
    // 99 to rows 50 to 99 leaves only rows 25 to 49 to repaint.
    const auto overlap = before.getIntersection (after);
    if (! overlap.isEmpty())
        area.subtract (overlap);

    return area.getBounds();
}

void ConnectableMeter::update()
{
    peakLevel = levelOf (*peakHandle, invert);
    rmsLevel = levelOf (*rmsHandle, invert);
    holdLevel = levelOf (*holdHandle, invert);

    const auto size = juce::Point<int> (getWidth(), getHeight());
    // Compared with what was last painted, not last computed, so several updates between two
    // paints still measure from what is on screen.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> changes[] = {
        { paintedPeak, barRectangle (direction, peakLevel, size) },
        { paintedRms, barRectangle (direction, rmsLevel, size) },
        { paintedHold, holdRectangle (direction, holdLevel, size, peakHoldSize) },
    };

    // Two empty rectangles can differ in position, which needs no repaint.
    for (const auto& [before, after] : changes)
        if (before != after)
            if (const auto area = changedArea (before, after); ! area.isEmpty())
                repaint (area);
}

void ConnectableMeter::valueChanged (ElementPtr)
{
    update();
}

void ConnectableMeter::rangeChanged (ElementPtr)
{
    update();
}

void ConnectableMeter::enablementChanged (ElementPtr)
{
    update();
}

void ConnectableMeter::paint (juce::Graphics& g)
{
    const auto size = juce::Point<int> (getWidth(), getHeight());
    const auto peak = barRectangle (direction, peakLevel, size);
    const auto rms = barRectangle (direction, rmsLevel, size);
    const auto hold = holdRectangle (direction, holdLevel, size, peakHoldSize);

    g.drawImageAt (inactiveImage, 0, 0);

    for (const auto& [image, bar] : { std::pair (&peakImage, peak), std::pair (&rmsImage, rms) })
    {
        if (! image->isValid())
            continue;

        // Each bar clips within its own saved state; otherwise the RMS image would also be cut to
        // the peak bar. RMS is drawn second and so lies on top.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (bar);
        g.drawImageAt (*image, 0, 0);
    }

    g.setColour (peakHoldColour);
    g.fillRect (hold);

    // These have to be the rectangles just drawn, or update() would miss strips that need
    // repainting.
    paintedPeak = peak;
    paintedRms = rms;
    paintedHold = hold;
}
