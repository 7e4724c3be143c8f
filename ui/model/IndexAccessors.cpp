/*
 * Translates between an element's floating-point value and a whole-number position, and relays the
 * element's notifications to one forward target. The base class does the validity checks, clamping
 * and relaying; the two subclasses supply the conversions, one by the element's increment, the
 * other by a fixed number of positions. A notification that can affect validity first refreshes
 * the cached state and then goes out through forward(). Construction has two stages: the base
 * stores the element and the target, and the subclass constructor then calls connect().
 */
#include "ui/model/IndexAccessors.h"

#include "ui/model/ElementIndex.h"

#include <algorithm>

DataModelElementIndexAccessorBase::DataModelElementIndexAccessorBase (ElementPtr elementToAccess,
                                                                      ElementListener* forwardTo)
    : ElementHandle (std::move (elementToAccess))
{
    setListener (forwardTo);
}

DataModelElementIndexAccessorBase::~DataModelElementIndexAccessorBase()
{
    // Tracking pointers go first, so a forward() still running further up the stack finds its
    // `alive` pointer null and stops.
    TypedSignalListener<void>::detachTrackers();
    ElementListener::stopListening();
}

// Calls the virtual updateValidity(), which during the base constructor would still resolve to the
// empty base version; hence the call from the subclass constructors.
void DataModelElementIndexAccessorBase::connect()
{
    if (element != nullptr)
        element->addListener (this);
    updateValidity();
}

void DataModelElementIndexAccessorBase::forward (std::initializer_list<ElementNotification> notifications,
                                                 const ElementPtr& notifying)
{
    // A notified listener may delete this accessor, so the pointer is tested before each use of a
    // member, including getListener().
    const TrackingPointer<TypedSignalListener<void>> alive (this);
    for (const auto notification : notifications)
    {
        // The target is looked up anew for each notification; once it is gone, the rest of the
        // list is dropped.
        auto* target = alive.get() != nullptr ? getListener() : nullptr;
        if (target == nullptr)
            return;
        (target->*notification) (notifying);
    }
}

void DataModelElementIndexAccessorBase::valueChanged (ElementPtr notifying)
{
    forward ({ &ElementListener::valueChanged }, notifying);
}

void DataModelElementIndexAccessorBase::rangeChanged (ElementPtr notifying)
{
    // Refreshed before relaying, so a target that asks isValid() inside its callback gets the new
    // answer.
    updateValidity();
    // A new range can move the index and change the texts although the element's value stays the
    // same, so one event becomes three.
    forward ({ &ElementListener::rangeChanged, &ElementListener::valueChanged, &ElementListener::textConversionChanged },
             notifying);
}

void DataModelElementIndexAccessorBase::textConversionChanged (ElementPtr notifying)
{
    forward ({ &ElementListener::textConversionChanged }, notifying);
}

void DataModelElementIndexAccessorBase::nameChanged (ElementPtr notifying)
{
    forward ({ &ElementListener::nameChanged }, notifying);
}

void DataModelElementIndexAccessorBase::enablementChanged (ElementPtr notifying)
{
    updateValidity();
    forward ({ &ElementListener::enablementChanged }, notifying);
}

void DataModelElementIndexAccessorBase::elementChanged (ElementPtr notifying)
{
    updateValidity();
    forward ({ &ElementListener::elementChanged }, notifying);
}

bool DataModelElementIndexAccessorBase::isValid() const
{
    return ElementHandle::isValid();
}

int DataModelElementIndexAccessorBase::getIndex() const
{
    // Position 0 is also a real position, so callers that must tell it from "no element" need
    // isValid(). That call is virtual, so a subclass's stricter rule applies here too.
    return isValid() ? valueToIndex (element->getValue()) : 0;
}

int DataModelElementIndexAccessorBase::getMaximumIndex() const
{
    // This is the position of the range's end, so the number of positions is one more.
    return isValid() ? valueToIndex (element->getValueRange().end) : 0;
}

int DataModelElementIndexAccessorBase::getDefaultIndex() const
{
    return isValid() ? valueToIndex (element->getDefaultValue()) : 0;
}

juce::String DataModelElementIndexAccessorBase::getName() const
{
    return isValid() ? element->getName() : juce::String();
}

juce::String DataModelElementIndexAccessorBase::getValueText() const
{
    return isValid() ? element->getValueText() : juce::String();
}

int DataModelElementIndexAccessorBase::clampIndex (int index) const
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not permit.
    // With a maximum of 4, index 7 gives 4 and -2 gives 0.
    return std::clamp (index, 0, std::max (0, getMaximumIndex()));
}

juce::String DataModelElementIndexAccessorBase::getTextForIndex (int index) const
{
    if (! isValid() || ! element->canGetTextForValue())
        return {};
    // An index outside the positions gets the text of the nearest end rather than an empty one.
    return element->getTextForValue (indexToValue (clampIndex (index)));
}

juce::StringArray DataModelElementIndexAccessorBase::getTextAlternativesForIndex (int index) const
{
    if (! isValid() || ! element->canGetTextForValue())
        return {};
    return element->getTextAlternativesForValue (indexToValue (clampIndex (index)));
}

// The result is a value on the element's own scale, not a position; 0.0 also stands for "cannot
// convert".
double DataModelElementIndexAccessorBase::getValueForText (juce::String text) const
{
    if (! isValid() || ! element->canGetValueForText())
        return 0.0;
    return element->getValueForText (std::move (text));
}

bool DataModelElementIndexAccessorBase::canGetTextForValue() const
{
    // Asks only that the element is present, not that it is valid.
    return element != nullptr && element->canGetTextForValue();
}

bool DataModelElementIndexAccessorBase::isEnabled() const
{
    return ElementHandle::isEnabled();
}

void DataModelElementIndexAccessorBase::setIndex (int index) const
{
    // Writes are dropped while the element is not enabled. The method is const because it changes
    // the element, not the accessor.
    if (isEnabled())
        element->setValue (indexToValue (clampIndex (index)));
}

void DataModelElementIndexAccessorBase::setGestureActive (bool active) const
{
    if (isEnabled())
        element->setGestureActive (active);
}

DataModelElementIndexAccessor::DataModelElementIndexAccessor (ElementPtr elementToAccess, ElementListener* forwardTo)
    : DataModelElementIndexAccessorBase (std::move (elementToAccess), forwardTo)
{
    connect();
}

int DataModelElementIndexAccessor::valueToIndex (double value) const
{
    return stepValueToIndex (element.get(), value);
}

double DataModelElementIndexAccessor::indexToValue (int index) const
{
    // A negative index would wrap to a huge unsigned number; the base class passes indices through
    // clampIndex() first.
    return stepIndexToValue (element.get(), (std::uint32_t) index);
}

DataModelElementAlternativeIndexAccessor::DataModelElementAlternativeIndexAccessor (std::size_t positions,
                                                                                    ElementPtr elementToAccess,
                                                                                    ElementListener* forwardTo)
    : DataModelElementIndexAccessorBase (std::move (elementToAccess), forwardTo), count (positions)
{
    // rangeUsable stays false until this call has read the element's range.
    connect();
}

// While usability stays the same, the target gets the usual three notifications. When it flips,
// enablementChanged goes out alone: a range going from 0..1 to 5..5 loses its width, so
// rangeUsable turns from true to false.
void DataModelElementAlternativeIndexAccessor::rangeChanged (ElementPtr notifying)
{
    const bool wasUsable = rangeUsable;
    updateValidity();
    if (wasUsable == rangeUsable)
    {
        forward (
            { &ElementListener::rangeChanged, &ElementListener::valueChanged, &ElementListener::textConversionChanged },
            notifying);
    }
    else
    {
        forward ({ &ElementListener::enablementChanged }, notifying);
    }
}

void DataModelElementAlternativeIndexAccessor::enablementChanged (ElementPtr notifying)
{
    const bool wasUsable = rangeUsable;
    updateValidity();
    // Relayed only when usability flips, unlike in the base class, which relays each one.
    if (wasUsable != rangeUsable)
        forward ({ &ElementListener::enablementChanged }, notifying);
}

bool DataModelElementAlternativeIndexAccessor::isValid() const
{
    // Returns the cached flag, which range, enablement and element changes refresh; a value change
    // does not.
    return rangeUsable;
}

void DataModelElementAlternativeIndexAccessor::updateValidity()
{
    if (element == nullptr || ! element->isValid())
    {
        rangeUsable = false;
        return;
    }
    const auto range = element->getValueRange();
    // A range without width has no room to spread positions over, so it counts as unusable even
    // though the element itself is valid.
    rangeUsable = range.end - range.start != 0.0;
}

int DataModelElementAlternativeIndexAccessor::valueToIndex (double value) const
{
    return countValueToIndex (element.get(), value, count);
}

double DataModelElementAlternativeIndexAccessor::indexToValue (int index) const
{
    return countIndexToValue (element.get(), (std::uint32_t) index, count);
}
