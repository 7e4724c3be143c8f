/*
 * Appends envelope segments to a caller's path, which must outlive this object. Each segment
 * begins at the path's current position, so call order shapes the curve, and nothing is drawn
 * until a finite start point has been given.
 */
#include "ui/widgets/EnvelopeCurvePath.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isFinite (float x, float y) noexcept
{
    return std::isfinite (x) && std::isfinite (y);
}
} // namespace

EnvelopeCurvePath::EnvelopeCurvePath (juce::Path& p, float widthLimit)
    : path (p), maxSpan (std::isfinite (widthLimit) ? std::max (1.0f, widthLimit) : 1.0f)
{
}

void EnvelopeCurvePath::start (float x, float y)
{
    if (isFinite (x, y))
    {
        path.startNewSubPath (x, y);
        started = true;
    }
}

void EnvelopeCurvePath::line (float x, float y)
{
    if (started && isFinite (x, y))
        path.lineTo (x, y);
}

void EnvelopeCurvePath::quadratic (float x, float y, float shape)
{
    if (! started || ! isFinite (x, y))
        return;
    if (! std::isfinite (shape))
        return line (x, y);

    const auto p = path.getCurrentPosition();
    // From (0, 0) to (10, 20), shape 0.25 puts the control point at (2.5, 15).
    path.quadraticTo (p.x + (x - p.x) * shape, y - (y - p.y) * shape, x, y);
}

void EnvelopeCurvePath::power (float x, float y, float shape)
{
    if (! started || ! isFinite (x, y))
        return;

    const auto p = path.getCurrentPosition();
    if (x > p.x && std::isfinite (shape))
    {
        // Shape 0 gives exponent 1, a straight run; shape 0.1 gives 2, so halfway along the
        // segment 75% of the change is done.
        const auto e = 1.0f + 10.0f * shape;
        const auto span = x - p.x;
        const auto steps = (int) std::min (std::ceil (span), maxSpan);
        for (int i = 0; i < steps; ++i)
        {
            const auto px = p.x + (float) i;
            if (px >= x)
                break;
            const auto py = std::trunc (p.y + (y - p.y) * (1.0f - std::pow (1.0f - (px - p.x) / span, e)));
            if (std::isfinite (py))
                path.lineTo (px, py);
        }
    }
    // Ends exactly on the target, also covering any width beyond the step limit.
    path.lineTo (x, y);
}
