/*
 * Keeps an element's listeners and passes notifications on to them. The notifier base does the
 * calling, while a set of listener addresses and the tracker base record who is still alive.
 * Adding, removing and the destruction of a listener each update the set first and then
 * hasListeners, so the property follows the set.
 */
#include "ui/model/NumericDataModelElement.h"

void ElementListener::elementChanged (ElementPtr element)
{
    rangeChanged (element);
    valueChanged (element);
    textConversionChanged (element);
    nameChanged (element);
    enablementChanged (element);
}

NumericDataModelElement::~NumericDataModelElement()
{
    // A data model counting listened elements hears of the loss before anything is torn down.
    hasListeners.set (false);
}

juce::String NumericDataModelElement::getValueText()
{
    return getTextForValue (getValue());
}

juce::StringArray NumericDataModelElement::getTextAlternativesForValue (double value)
{
    // A single entry names the item itself, without a sub-menu.
    return juce::StringArray (getTextForValue (value));
}

bool NumericDataModelElement::isSameElementAs (const NumericDataModelElement* other, int)
{
    return other == this;
}

NumericDataModelElement* NumericDataModelElement::getInnermostElement (int)
{
    return this;
}

void NumericDataModelElement::addListener (ElementListener* listener)
{
    if (listener == nullptr)
        return;

    Notifier::add (*listener, true);

    auto& trackable = static_cast<Trackable&> (*listener);
    // Adding the same listener again must not track it twice; the set below ignores the repeat by
    // itself.
    if (! MultiTracker::isTracking (trackable))
        MultiTracker::track (trackable);

    // Keyed by the Trackable base because that is all the destruction callback receives.
    registeredListeners.insert (&trackable);
    hasListeners.set (true);
}

void NumericDataModelElement::removeListener (ElementListener* listener)
{
    if (listener == nullptr)
        return;

    Notifier::remove (*listener);

    const auto& trackable = static_cast<const Trackable&> (*listener);
    MultiTracker::stopTracking (trackable);
    registeredListeners.erase (&trackable);
    // With two listeners registered, removing one leaves this true and removing the second turns
    // it false.
    hasListeners.set (! registeredListeners.empty());
}

void NumericDataModelElement::notifyListeners (ElementNotification notification)
{
    // The pass holds the element alive even when a listener lets go of the last other reference.
    if (const auto self = weak_from_this().lock())
        Notifier::call (notification, self);
}

void NumericDataModelElement::notifyListeners (std::initializer_list<ElementNotification> notifications)
{
    if (const auto self = weak_from_this().lock())
        for (const auto notification : notifications)
            Notifier::call (notification, self);
}

void NumericDataModelElement::trackedObjectDestroyed (Trackable& object)
{
    // The address serves only as a key here, as the listener is already being destroyed.
    registeredListeners.erase (&object);
    hasListeners.set (! registeredListeners.empty());
}
