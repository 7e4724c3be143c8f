/*
 * Compares layout records and turns page-supplied layout numbers into integer rectangles whose
 * coordinates fit an int. Both conversions take the same path: compute in floating point, return
 * nothing when a value is not finite, round, then clamp before the cast. The text check is
 * separate: it limits relative bounds expressions and has to run before such a text is parsed.
 */
#include "ui/widgets/BoundsData.h"

#include <algorithm>
#include <cmath>

bool BoundsData::operator== (const BoundsData& other) const
{
    return acceptsHWFocus == other.acceptsHWFocus && showWhenDataModelInvalid == other.showWhenDataModelInvalid
           && whenVisible == other.whenVisible && boundsType == other.boundsType
           && additionalInvalidatingHandles == other.additionalInvalidatingHandles && bounds == other.bounds
           && relativeBounds == other.relativeBounds && transform == other.transform;
}

juce::String relativeBoundsProblem (const juce::String& text)
{
    if (text.length() > maximumRelativeBoundsLength)
        return "relative bounds longer than " + juce::String (maximumRelativeBoundsLength) + " characters";

    int depth = 0, operators = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        switch (*p)
        {
            case '(':
                if (++depth > maximumRelativeBoundsNesting)
                    return "relative bounds nested deeper than " + juce::String (maximumRelativeBoundsNesting);
                break;
            // Stopping at zero keeps stray closing parentheses from earning extra nesting later:
            // ")))(((" still counts as depth 3.
            case ')': depth = std::max (0, depth - 1); break;
            case '+':
            case '-':
            case '*':
            case '/':
            case '.':
                // Decimal points count too, so "parent.width * 0.5" uses three of the 128.
                if (++operators > maximumRelativeBoundsOperators)
                    return "relative bounds with more than " + juce::String (maximumRelativeBoundsOperators)
                           + " operators";
                break;
            default: break;
        }
    }

    return {};
}

namespace
{
bool allFinite (std::initializer_list<double> values)
{
    for (auto v : values)
        if (! std::isfinite (v))
            return false;

    return true;
}

int clampedPixel (double v)
{
    // The limit fits an int, so the cast is defined for any finite value. A NaN would pass through
    // the clamp, which is why callers test allFinite first.
    constexpr double limit = maximumPixelCoordinate;
    return (int) std::clamp (v, -limit, limit);
}
} // namespace

std::optional<juce::Rectangle<int>> enclosingPixelBounds (juce::Rectangle<float> bounds)
{
    const double left = bounds.getX(), top = bounds.getY();
    // Widened to double before adding, so two huge floats cannot sum to infinity.
    const double right = left + (double) bounds.getWidth(), bottom = top + (double) bounds.getHeight();

    if (! allFinite ({ left, top, right, bottom }))
        return std::nullopt;

    const auto x1 = clampedPixel (std::floor (left)), y1 = clampedPixel (std::floor (top));
    const auto x2 = clampedPixel (std::ceil (right)), y2 = clampedPixel (std::ceil (bottom));
    // A negative size collapses to zero at the left or top edge. Left 10.2 with width 20.5 gives
    // edges 10 and 31, so a width of 21.
    return juce::Rectangle<int>::leftTopRightBottom (x1, y1, std::max (x1, x2), std::max (y1, y2));
}

std::optional<juce::Rectangle<int>> proportionalPixelBounds (juce::Rectangle<float> bounds, int parentWidth,
                                                             int parentHeight)
{
    // Products in single precision, as the layout has always computed them, then truncated.
    const float w = (float) parentWidth, h = (float) parentHeight;
    // A float product that overflows becomes infinite and is rejected below.
    const double x = w * bounds.getX(), y = h * bounds.getY();
    const double width = w * bounds.getWidth(), height = h * bounds.getHeight();

    if (! allFinite ({ x, y, width, height }))
        return std::nullopt;

    // Position and size are clamped separately, and a negative size becomes 0. In a parent 333
    // wide, x 0.1 gives 33 and width 0.5 gives 166.
    return juce::Rectangle<int> (clampedPixel (std::trunc (x)), clampedPixel (std::trunc (y)),
                                 std::max (0, clampedPixel (std::trunc (width))),
                                 std::max (0, clampedPixel (std::trunc (height))));
}
