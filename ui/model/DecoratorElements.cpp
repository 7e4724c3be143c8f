/*
 * Implements decorators that alter how a target's value, range or validity reads. Two of them
 * store a computed validity flag and report enablementChanged only when it flips; the other two
 * store nothing and work out their answers from the target on each call.
 */
#include "ui/model/DecoratorElements.h"

namespace
{
bool nonZero (double value)
{
    return ! (value == 0.0);
}
} // namespace

AsDBElement::AsDBElement (ElementPtr targetElement) : FixedDelegatingElement (std::move (targetElement))
{
    dbCompatible = computeCompatible();
}

bool AsDBElement::computeCompatible()
{
    if (target == nullptr || ! target->isValid())
        return false;
    const auto range = target->getValueRange();
    // The comparison is exact: 0 to 1 and -1 to 1 pass, 0 to 0.5 does not.
    return (range.start == 0.0 || range.start == -1.0) && (range.end == 0.0 || range.end == 1.0);
}

juce::String AsDBElement::getTextForValue (double value)
{
    // For example, 1.0 gives 0.0dB, 0.25 gives -75.0dB and 0.0 gives -100.0dB.
    return juce::String (100.0 * value - 100.0, 1) + "dB";
}

juce::String AsDBElement::getValueText()
{
    return getTextForValue (getValue());
}

void AsDBElement::rangeChanged (ElementPtr)
{
    // Two notifications can follow, and a listener of the first may drop the last reference.
    const auto self = keepAlive();
    const bool fresh = computeCompatible();
    if (fresh != dbCompatible)
    {
        dbCompatible = fresh;
        notifyListeners (&ElementListener::enablementChanged);
    }
    notifyListeners (&ElementListener::rangeChanged);
}

void AsDBElement::enablementChanged (ElementPtr)
{
    const bool fresh = computeCompatible();
    if (fresh != dbCompatible)
    {
        dbCompatible = fresh;
        notifyListeners (&ElementListener::enablementChanged);
    }
}

// The pointer is copied into the base because the accessor needs it too. The listener is declared
// before the accessor, so it exists when its address is handed over.
IndexedEnablingElement::IndexedEnablingElement (std::uint64_t wanted, std::uint64_t alternatives, ElementPtr targetElement)
    : FixedDelegatingElement (targetElement),
      wantedIndex (wanted),
      accessor ((std::size_t) alternatives, targetElement, &listener)
{
    indexMatches = computeMatch();
}

IndexedEnablingElement::~IndexedEnablingElement()
{
    stopFollowing();
}

bool IndexedEnablingElement::computeMatch() const
{
    return target != nullptr && target->isValid() && (std::uint64_t) (std::int64_t) accessor.getIndex() == wantedIndex;
}

void IndexedEnablingElement::update()
{
    const bool fresh = computeMatch();
    if (fresh != indexMatches)
    {
        indexMatches = fresh;
        notifyListeners (&ElementListener::enablementChanged);
    }
}

// For a range of 10 to 20 the sum is 30: a target value of 12 reads as 18, and writing 18 stores
// 12.
double InvertingElement::mirror()
{
    const auto range = FixedDelegatingElement::getValueRange();
    return range.start + range.end;
}

ElementRange InvertingElement::getDisplayRange()
{
    const double s = mirror();
    const auto display = FixedDelegatingElement::getDisplayRange();
    // Mirroring reverses the order, so the ends swap: over a value range of 0 to 1, 0.2 to 0.5
    // becomes 0.5 to 0.8.
    return { s - display.end, s - display.start };
}

double InvertingElement::getDefaultValue()
{
    return mirror() - FixedDelegatingElement::getDefaultValue();
}

double InvertingElement::getValue()
{
    return mirror() - FixedDelegatingElement::getValue();
}

void InvertingElement::setValue (double value)
{
    FixedDelegatingElement::setValue (mirror() - value);
}

void InvertingElement::rangeChanged (ElementPtr)
{
    // The mirrored value depends on the range, so it moves even when the target's value stays.
    notifyListeners ({ &ElementListener::rangeChanged, &ElementListener::valueChanged });
}

double NonZeroElement::getDefaultValue()
{
    return nonZero (FixedDelegatingElement::getDefaultValue()) ? 1.0 : 0.0;
}

double NonZeroElement::getValue()
{
    return nonZero (FixedDelegatingElement::getValue()) ? 1.0 : 0.0;
}

void NonZeroElement::rangeChanged (ElementPtr)
{
    notifyListeners ({ &ElementListener::rangeChanged, &ElementListener::valueChanged });
}
