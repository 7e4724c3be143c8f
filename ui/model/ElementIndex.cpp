/*
 * Converts element values to integer positions and back under two laws: positions spread evenly
 * over the value range, or steps of the fine increment from its start. On the way to a position
 * the value is clamped, scaled and rounded by one shared function, so the result fits an int. On
 * the way back the index is scaled as given, without clamping.
 */
#include "ui/model/ElementIndex.h"

#include <climits>
#include <cmath>

namespace
{
bool usable (NumericDataModelElement* element)
{
    return element != nullptr && element->isValid();
}

double clampForIndex (double value, ElementRange range) noexcept
{
    // A NaN fails both comparisons and passes through unchanged; roundToIndex then turns it into
    // 0.
    if (value > range.end)
        value = range.end;
    if (value < range.start)
        value = range.start;
    return value;
}
} // namespace

int roundToIndex (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    const double rounded = std::round (value);
    // Compared as doubles before the cast, because converting an out-of-range double to int is
    // undefined.
    if (rounded < (double) INT_MIN || rounded > (double) INT_MAX)
        return 0;
    return (int) rounded;
}

double clampIntoRange (double value, ElementRange range) noexcept
{
    return clampForIndex (value, range);
}

double countIndexToValue (NumericDataModelElement* element, std::uint32_t index, std::uint64_t count)
{
    if (! usable (element))
        return 0.0;

    const auto range = element->getValueRange();
    const double width = range.end - range.start;
    // The count test also keeps count - 1 from being a zero divisor or, for a count of 0, from
    // wrapping around.
    if (width == 0.0 || count <= 1)
        return 0.0;

    return (double) index * width / (double) (count - 1) + range.start;
}

int countValueToIndex (NumericDataModelElement* element, double value, std::uint64_t count)
{
    if (! usable (element))
        return 0;

    const auto range = element->getValueRange();
    const double width = range.end - range.start;
    if (width == 0.0 || count <= 1)
        return 0;

    const double v = clampForIndex (value, range);
    // With a range of 0 to 10 and 5 positions, 6 gives 6 * 4 / 10 = 2.4, so index 2, which
    // countIndexToValue turns back into 5.
    return roundToIndex ((v - range.start) * (double) (count - 1) / width);
}

double stepIndexToValue (NumericDataModelElement* element, std::uint32_t index)
{
    if (! usable (element))
        return 0.0;

    const double fine = element->getIncrement (0);
    if (fine == 0.0)
        return 0.0;

    return (double) index * fine + element->getValueRange().start;
}

int stepValueToIndex (NumericDataModelElement* element, double value)
{
    if (! usable (element))
        return 0;

    const double fine = element->getIncrement (0);
    if (fine == 0.0)
        return 0;

    const auto range = element->getValueRange();
    const double v = clampForIndex (value, range);
    return roundToIndex ((v - range.start) / fine);
}

bool isSameElement (const ElementPtr& a, const ElementPtr& b, int mode)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;

    auto* innerA = a->getInnermostElement (mode);
    auto* innerB = b->getInnermostElement (mode);
    if (innerA == nullptr)
        return innerB == nullptr;
    return innerA->isSameElementAs (innerB, mode);
}
