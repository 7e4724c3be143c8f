/*
 * Combines two elements into a read-only view of the one with the larger or smaller value. When
 * hasListeners turns true it registers on both sources, and when it turns false it unregisters;
 * either way updateCompatibility() decides whether the pair matches, and on a change updateValue()
 * picks `selected` and `value`. Most queries go to `selected`, which is null without a match, so
 * they then return neutral defaults. Notifications from the sources update this state before they
 * are passed on.
 */
#include "ui/model/MaxMinElement.h"

MaxMinElement::MaxMinElement (ElementPtr a, ElementPtr b, bool max)
    : elementA (std::move (a)), elementB (std::move (b)), isMax (max)
{
    hasListeners.connect ([this] (bool listened) { onHasListenersChanged (listened); },
                          static_cast<TypedSignalListener<void>*> (this));
}

MaxMinElement::~MaxMinElement()
{
    TypedSignalListener<void>::detachTrackers();
    ElementListener::stopListening();
}

void MaxMinElement::onHasListenersChanged (bool listened)
{
    for (auto* element : { elementA.get(), elementB.get() })
    {
        if (element == nullptr)
            continue;
        if (listened)
            element->addListener (this);
        else
            element->removeListener (this);
    }
    // Runs in both directions: with no listeners left the test fails, which marks the element
    // invalid and releases `selected`.
    updateCompatibility();
}

void MaxMinElement::updateCompatibility()
{
    // The order matters: the null checks come before the first use of either element.
    bool fresh = hasListeners.get() && elementA != nullptr && elementB != nullptr && elementA->isValid()
                 && elementB->isValid();
    if (fresh)
    {
        // The comparisons are exact. Sources with ranges 0..1 and 0..2 do not match, because one
        // value could not be judged against the other on a common scale.
        fresh = elementA->getDisplayRange() == elementB->getDisplayRange()
                && elementA->getValueRange() == elementB->getValueRange()
                && elementA->getIncrement (0) == elementB->getIncrement (0)
                && elementA->getDefaultValue() == elementB->getDefaultValue();
    }

    if (fresh != compatible)
    {
        // A listener may release the last outside reference to this element during the calls
        // below, which still use its members.
        const auto self = keepAlive();
        // Stored before updateValue(), which reads it, and before the notifications, so that
        // isValid() already gives the new answer.
        compatible = fresh;
        updateValue();
        notifyListeners (&ElementListener::enablementChanged);
    }
}

void MaxMinElement::updateValue()
{
    if (! compatible)
    {
        selected = nullptr;
        // No valueChanged is sent here; updateCompatibility() announces the loss through
        // enablementChanged.
        value = 0.0;
        return;
    }

    const double a = elementA->getValue();
    const double b = elementB->getValue();
    // On a tie both forms keep a. With a = 0.3 and b = 0.7, Max chooses 0.7 and selects elementB,
    // while Min chooses 0.3 and selects elementA.
    const double chosen = isMax ? (b > a ? b : a) : (a > b ? b : a);
    // Set before the notification below, so a listener that asks for the text or name reaches the
    // newly selected element.
    selected = chosen == a ? elementA : elementB;

    if (! (value == chosen))
    {
        value = chosen;
        notifyListeners (&ElementListener::valueChanged);
    }
}

ElementRange MaxMinElement::getDisplayRange()
{
    return selected != nullptr ? selected->getDisplayRange() : ElementRange {};
}

ElementRange MaxMinElement::getValueRange()
{
    return selected != nullptr ? selected->getValueRange() : ElementRange {};
}

double MaxMinElement::getIncrement (int which)
{
    return selected != nullptr ? selected->getIncrement (which) : 1.0;
}

double MaxMinElement::getDefaultValue()
{
    return selected != nullptr ? selected->getDefaultValue() : 0.0;
}

juce::String MaxMinElement::getTextForValue (double v)
{
    return selected != nullptr ? selected->getTextForValue (v) : juce::String();
}

juce::String MaxMinElement::getValueText()
{
    return selected != nullptr ? selected->getValueText() : juce::String();
}

double MaxMinElement::getValueForText (juce::String text)
{
    return selected != nullptr ? selected->getValueForText (std::move (text)) : 0.0;
}

juce::StringArray MaxMinElement::getTextAlternativesForValue (double v)
{
    return selected != nullptr ? selected->getTextAlternativesForValue (v) : juce::StringArray();
}

juce::String MaxMinElement::getName()
{
    return selected != nullptr ? selected->getName() : juce::String();
}

bool MaxMinElement::canGetTextForValue()
{
    // Asks the sources directly instead of `selected`, so the answer does not depend on having
    // listeners. Both must agree, since either can become the selected one.
    return elementA != nullptr && elementB != nullptr && elementA->canGetTextForValue() && elementB->canGetTextForValue();
}

bool MaxMinElement::canGetValueForText()
{
    return elementA != nullptr && elementB != nullptr && elementA->canGetValueForText() && elementB->canGetValueForText();
}

std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> MaxMinElement::getNumericInputDisplayData()
{
    return selected != nullptr ? selected->getNumericInputDisplayData() : nullptr;
}

void MaxMinElement::valueChanged (ElementPtr)
{
    updateValue();
}

void MaxMinElement::rangeChanged (ElementPtr)
{
    // updateCompatibility() may already notify listeners, and this object must outlive that for
    // the second notification.
    const auto self = keepAlive();
    updateCompatibility();
    notifyListeners (&ElementListener::rangeChanged);
}

void MaxMinElement::textConversionChanged (ElementPtr)
{
    notifyListeners (&ElementListener::textConversionChanged);
}

void MaxMinElement::nameChanged (ElementPtr)
{
    notifyListeners (&ElementListener::nameChanged);
}

void MaxMinElement::enablementChanged (ElementPtr)
{
    const auto self = keepAlive();
    updateCompatibility();
    notifyListeners (&ElementListener::enablementChanged);
}

void MaxMinElement::elementChanged (ElementPtr)
{
    const auto self = keepAlive();
    updateCompatibility();
    notifyListeners (&ElementListener::elementChanged);
}
