/*
 * Moves components under a finger and converts between their position and a value. TouchDraggable
 * receives its processor's gestures through an internal listener, which forwards them to virtual
 * methods, and moveWithinLimits does the actual move. The two handle classes then turn the new
 * position into a value, publish it with editValue and emit a signal; their valueChanged goes the
 * other way, from value to position. Both directions measure against valueArea less the handle's
 * own size, so the area and the size must be set before positions mean anything.
 */
#include "ui/widgets/TouchDraggable.h"

#include <algorithm>
#include <cmath>

namespace
{
// Holds v inside [lo, hi]; a range whose end lies before its start holds at its start.
int holdInside (int v, int lo, int hi) noexcept
{
    // The outer max makes lo win: v 5 with lo 10 and hi 3 gives min 3, then max 10.
    return std::max (lo, std::min (v, hi));
}

// The pixel offset along a travel for a position fraction, rounded up; 0 for a fraction that is no number.
int pixelOffset (int travel, double fraction) noexcept
{
    // Half of a travel of 95 is 47.5, which becomes 48.
    const auto m = std::ceil ((double) travel * fraction);
    if (! std::isfinite (m))
        return 0;
    // Converting a double outside int's range is undefined, so it is clamped first. The bound also
    // leaves room for callers to add an area edge.
    return (int) std::clamp (m, -1.0e9, 1.0e9);
}
} // namespace

TouchDraggable::TouchDraggable()
{
    processor.addListener (&gestures);
}

TouchDraggable::~TouchDraggable() = default;

void TouchDraggable::setValueArea (int x, int y, int width, int height)
{
    valueArea = { x, y, width, height };
}

void TouchDraggable::setValueArea (const juce::Rectangle<int>& area)
{
    valueArea = area;
}

void TouchDraggable::setDragLimits (int minX, int maxX, int minY, int maxY)
{
    dragLimits.set ({ minX, maxX, minY, maxY });
}

void TouchDraggable::touchReleased (const TouchEvent&)
{
    // An empty rectangle marks that no drag is under way, so the next drag step takes a fresh
    // start position.
    dragStartBounds = {};
}

void TouchDraggable::touchDragged (const TouchDragInfo& info)
{
    moveWithinLimits (info);
}

void TouchDraggable::moveWithinLimits (const TouchDragInfo& info)
{
    // Offsets count from where the touch went down, so the start is captured once per drag and not
    // updated. From x 40, offsets of 5 and then 12 give 45 and 52; adding to the current position
    // would give 57.
    if (dragStartBounds.getWidth() <= 0 || dragStartBounds.getHeight() <= 0)
        dragStartBounds = getBounds();

    const auto& limits = dragLimits.get();
    const auto y = holdInside (dragStartBounds.getY() + info.offsetY, limits.minY, limits.maxY);
    const auto x = holdInside (dragStartBounds.getX() + info.offsetX, limits.minX, limits.maxX);
    setBounds (x, y, getWidth(), getHeight());
}

//==============================================================================
TouchDraggableHandle::TouchDraggableHandle (int orientationToUse, int directionToUse, HandleValueMapper* mapper)
    : RangedUIControl<float> (0.0f, 1.0f), orientation (orientationToUse), direction (directionToUse), valueMapper (mapper)
{
}

void TouchDraggableHandle::touchPressed (const TouchEvent&)
{
    pressed.emit();
}

void TouchDraggableHandle::touchReleased (const TouchEvent& e)
{
    dragging.set (false);
    TouchDraggable::touchReleased (e);
}

void TouchDraggableHandle::touchDragged (const TouchDragInfo& info)
{
    // Raised before the value is edited, so the edit falls inside the gesture.
    dragging.set (true);
    moveWithinLimits (info);

    int offset = 0;
    int travel = 0;
    if (orientation == horizontal)
    {
        offset = getX() - valueArea.getX();
        travel = lastX() - valueArea.getX();
    }
    else if (orientation == vertical)
    {
        // Measured up from the bottom, so a higher handle gives a larger value. With an area from
        // y 0 of height 120 and a handle 20 high, lastY is 100; at y 25 the offset is 75 of 100,
        // or 0.75.
        offset = lastY() - getY();
        travel = lastY() - valueArea.getY();
    }
    else
    {
        return;
    }

    // A handle as long as its area has no travel; dividing by 1 avoids a division by zero.
    auto p = (float) offset / (float) (travel == 0 ? 1 : travel);
    // An unknown direction leaves the handle moved but publishes no value and emits no dragged
    // signal.
    if (direction == inverted)
        p = 1.0f - p;
    else if (direction != normal)
        return;

    // Constrained before the mapper, so that it gets a position inside the range, and again after
    // it, because its result may fall outside.
    auto v = constrain (p);
    if (valueMapper != nullptr)
        v = valueMapper->positionToValue (v, minimum, maximum);
    v = constrain (v);

    editValue (v);
    dragged.emit();
}

void TouchDraggableHandle::valueChanged()
{
    const double span = (double) maximum - (double) minimum;
    // An empty range has no fraction to compute, so the handle goes to the value 1 end.
    double t = span == 0.0 ? 1.0 : ((double) value.get() - (double) minimum) / span;
    if (valueMapper != nullptr)
        t = valueMapper->valueToPosition ((float) t, minimum, maximum);

    const auto firstX = valueArea.getX();
    const auto firstY = valueArea.getY();
    int x = getX();
    int y = getY();

    if (orientation == horizontal && (direction == normal || direction == inverted))
    {
        const auto offset = pixelOffset (lastX() - firstX, t);
        // Inverted counts back from the far end. With firstX 0, lastX 100 and t 0.25, normal gives
        // 25 and inverted 75.
        x = holdInside (direction == normal ? firstX + offset : lastX() - offset, firstX, lastX());
        y = firstY;
    }
    else if (orientation == vertical && (direction == normal || direction == inverted))
    {
        const auto offset = pixelOffset (lastY() - firstY, t);
        y = holdInside (direction == normal ? lastY() - offset : firstY + offset, firstY, lastY());
        x = firstX;
    }
    else
    {
        return;
    }

    setBounds (x, y, getWidth(), getHeight());
}

//==============================================================================
TouchDraggableXYHandle::TouchDraggableXYHandle (int invertXFlag, int invertYFlag)
    : RangedUIControl<juce::Point<float>> ({ 0.0f, 0.0f }, { 1.0f, 1.0f }),
      invertX (invertXFlag == 1),
      invertY (invertYFlag == 1)
{
    // Mirrors the value when the flag flips, for example 0.2 to 0.8. As valueChanged reads the
    // same flag, the mirrored value maps to the same place in the 0 to 1 range. The y axis works
    // alike.
    invertX.connect (
        [this] (const bool&) {
            value.set (constrain ({ 1.0f - value.get().x, value.get().y }));
        },
        static_cast<TypedSignalListener<void>*> (this));
    invertY.connect (
        [this] (const bool&) {
            value.set (constrain ({ value.get().x, 1.0f - value.get().y }));
        },
        static_cast<TypedSignalListener<void>*> (this));
}

juce::Point<float> TouchDraggableXYHandle::constrain (const juce::Point<float>& proposed)
{
    auto axis = [] (float v, float lo, float hi, float step, float current)
    {
        // A value that is no finite number keeps this axis as it was, without affecting the other
        // axis.
        if (! std::isfinite (v))
            return current;
        // Steps are counted from lo and rounded down: with lo 0 and step 0.25, 0.6 becomes 0.5.
        // The limits come afterwards, so hi can be returned even when it is not on a step.
        if (step > 0.0f)
            v = lo + std::floor ((v - lo) / step) * step;
        if (v < lo)
            return lo;
        return std::min (v, hi);
    };

    const auto& current = value.get();
    return { axis (proposed.x, minimum.x, maximum.x, interval.x, current.x),
             axis (proposed.y, minimum.y, maximum.y, interval.y, current.y) };
}

void TouchDraggableXYHandle::touchReleased (const TouchEvent& e)
{
    dragging.set (false);
    TouchDraggable::touchReleased (e);
}

void TouchDraggableXYHandle::touchDragged (const TouchDragInfo& info)
{
    dragging.set (true);
    moveWithinLimits (info);

    // The travel is the area less the handle: an area 220 wide with a handle of 20 leaves 200, so
    // 50 pixels from the left is 0.25. Without travel the fraction is 0, before any inversion.
    const auto denomX = valueArea.getWidth() - getWidth();
    const auto denomY = valueArea.getHeight() - getHeight();
    auto tx = denomX == 0 ? 0.0f : (float) (getX() - valueArea.getX()) / (float) denomX;
    auto ty = denomY == 0 ? 0.0f : (float) (getY() - valueArea.getY()) / (float) denomY;
    if (invertX.get())
        tx = 1.0f - tx;
    // Screen y grows downwards, so the flip applies when invertY is off and makes the value grow
    // upwards.
    if (! invertY.get())
        ty = 1.0f - ty;

    editValue ({ tx, ty });
    moved.emit();
}

void TouchDraggableXYHandle::valueChanged()
{
    const auto spanX = maximum.x - minimum.x;
    const auto spanY = maximum.y - minimum.y;
    // An empty span would divide by zero; it places the handle at the value 0 end instead.
    const double px = spanX == 0.0f ? 0.0 : ((double) value.get().x - minimum.x) / spanX;
    const double py = spanY == 0.0f ? 0.0 : ((double) value.get().y - minimum.y) / spanY;

    const auto firstX = valueArea.getX();
    const auto firstY = valueArea.getY();
    const auto offsetX = pixelOffset (lastX() - firstX, px);
    const auto offsetY = pixelOffset (lastY() - firstY, py);

    // Mirrors the inversions of touchDragged; change both together or the handle jumps away from
    // the finger.
    const auto x = invertX.get() ? lastX() - offsetX : firstX + offsetX;
    const auto y = invertY.get() ? firstY + offsetY : lastY() - offsetY;
    setBounds (holdInside (x, firstX, lastX()), holdInside (y, firstY, lastY()), getWidth(), getHeight());
}
