/*
 * Renumbers a target's positions so that those with an empty text disappear. The rebuild collects
 * the remaining target indices in ascending order; reads map a target index to its place in that
 * list, and writes map a place back to the target index. The accessor is given the update
 * listener, which rebuilds the list on changes of range, texts, enablement or the whole element.
 */
#include "ui/model/FilterEmptyStringsElement.h"

#include "ui/model/ElementIndex.h"

#include <cmath>

FilterEmptyStringsElement::FilterEmptyStringsElement (ElementPtr targetElement)
    : FixedDelegatingElement (targetElement), accessor (targetElement, &updateListener)
{
    rebuild();
}

FilterEmptyStringsElement::~FilterEmptyStringsElement()
{
    stopFollowing();
}

void FilterEmptyStringsElement::rebuild()
{
    kept.clear();
    if (! accessor.isValid())
        return;

    const int top = accessor.getMaximumIndex();
    // Widened to 64 bits before adding 1, which would overflow an int at its maximum. A top index
    // of 4095 is the last one accepted.
    if ((std::int64_t) top + 1 > maxElementListPositions)
        return;

    for (int index = 0; index <= top; ++index)
        if (accessor.getTextForIndex (index).isNotEmpty())
            kept.push_back ((std::uint64_t) index);
}

double FilterEmptyStringsElement::mapToPosition (std::int64_t targetIndex) const
{
    if (kept.empty() || targetIndex < 0)
        return 0.0;

    const auto index = (std::uint64_t) targetIndex;
    // Searches down for the last kept index not above the target's. With {0, 2, 5} kept, target
    // index 4 gives position 1; an index below the first entry gives 0.
    std::size_t position = kept.size() - 1;
    while (position != 0 && index < kept[position])
        --position;
    return (double) position;
}

std::int64_t FilterEmptyStringsElement::positionFor (double value) const
{
    // Written as a negation so that NaN is refused too. Fractions are cut off: 1.9 means position
    // 1.
    if (! (value >= 0.0) || value >= (double) kept.size())
        return -1;
    return (std::int64_t) value;
}

ElementRange FilterEmptyStringsElement::getDisplayRange()
{
    return kept.empty() ? FixedDelegatingElement::getDisplayRange() : ElementRange { 0.0, (double) (kept.size() - 1) };
}

ElementRange FilterEmptyStringsElement::getValueRange()
{
    return kept.empty() ? FixedDelegatingElement::getValueRange() : ElementRange { 0.0, (double) (kept.size() - 1) };
}

double FilterEmptyStringsElement::getIncrement (int which)
{
    return kept.empty() ? FixedDelegatingElement::getIncrement (which) : 1.0;
}

double FilterEmptyStringsElement::getDefaultValue()
{
    return mapToPosition (accessor.getDefaultIndex());
}

juce::String FilterEmptyStringsElement::getTextForValue (double value)
{
    if (kept.empty())
        return {};
    const auto position = positionFor (value);
    if (position < 0)
        return FixedDelegatingElement::getTextForValue (value);
    return accessor.getTextForIndex ((int) kept[(std::size_t) position]);
}

double FilterEmptyStringsElement::getValueForText (juce::String text)
{
    // The target's value for the text, read as a target index by the accessor's law.
    return mapToPosition (stepValueToIndex (target.get(), accessor.getValueForText (std::move (text))));
}

juce::StringArray FilterEmptyStringsElement::getTextAlternativesForValue (double value)
{
    if (kept.empty())
        return {};
    const auto position = positionFor (value);
    if (position < 0)
        return FixedDelegatingElement::getTextAlternativesForValue (value);
    return accessor.getTextAlternativesForIndex ((int) kept[(std::size_t) position]);
}

double FilterEmptyStringsElement::getValue()
{
    return mapToPosition (accessor.getIndex());
}

void FilterEmptyStringsElement::setValue (double value)
{
    const auto position = positionFor (value);
    // With {0, 2, 5} kept, writing 1 sets target index 2, while writing 3 lies outside the list
    // and is ignored.
    if (position >= 0)
        accessor.setIndex ((int) kept[(std::size_t) position]);
}
