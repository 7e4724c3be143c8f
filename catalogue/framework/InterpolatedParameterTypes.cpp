/*
 * Maps a normalised position to a value by straight lines between measured pairs, and finds the
 * position for a typed value by searching that mapping. The range given to the base comes from the
 * first and last pair. A derived type may release the pairs once it has its own table; parseText
 * still works then, because it reaches the mapping through the virtual toPlain.
 */
#include "catalogue/framework/InterpolatedParameterTypes.h"

#include <algorithm>

namespace Halden::T4M
{
namespace
{
// The first value of the pairs, or 0 without any.
float firstValue (const std::vector<float>& points)
{
    return points.size() >= 2 ? points[1] : 0.0f;
}
float lastValue (const std::vector<float>& points)
{
    return points.size() >= 2 ? points[(points.size() / 2) * 2 - 1] : 0.0f;
}
} // namespace

// The base is initialised before the member, so both range values are read before pointList is
// moved from.
qdParameterTypeCustomMeasurements::qdParameterTypeCustomMeasurements (std::vector<float> pointList, const char* unitText)
    : qdParameterTypeFloat ("%.2f", unitText, firstValue (pointList), lastValue (pointList)),
      points (std::move (pointList))
{
    points.resize ((points.size() / 2) * 2);
}

void qdParameterTypeCustomMeasurements::releasePoints()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<float>().swap (points);
}

float qdParameterTypeCustomMeasurements::toPlain (float a) const
{
    const std::size_t pairs = points.size() / 2;

    if (pairs == 0)
        return 0.0f;
    // Written as a negated comparison so that a NaN also takes the first value.
    if (! (a > 0.0f))
        return points[1];

    for (std::size_t i = 0; i < pairs; ++i)
    {
        const float position = points[2 * i];

        if (position < a)
            continue;

        const float value = points[2 * i + 1];
        if (i == 0)
            return value;

        const float previousPosition = points[2 * i - 2];
        const float previousValue = points[2 * i - 1];
        const float span = position - previousPosition;

        // A position that is not a number stops the search at its own value.
        if (! (span > 0.0f))
            return value;

        // With pairs (0, 10), (0.5, 20), (1, 40), a = 0.75 gives 20 + 20 * 0.25 / 0.5 = 30.
        return previousValue + (value - previousValue) * (a - previousPosition) / span;
    }

    return points[2 * pairs - 1];
}

float qdParameterTypeCustomMeasurements::parseText (const char* text, float current) const
{
    const float v = clampToRange (readPlainOrCurrent (text, current));

    float low = 0.0f;
    float high = 1.0f;
    float middle = 0.5f;

    // The search relies on values that rise with position. Halving 0..1 gets below 1.0e-5 after 17
    // rounds, well before the count limit.
    for (int i = 0; i < 10000 && high - low > 1.0e-5f; ++i)
    {
        middle = (low + high) * 0.5f;

        if (toPlain (middle) < v)
            low = middle;
        else
            high = middle;
    }

    return middle;
}
} // namespace Halden::T4M
