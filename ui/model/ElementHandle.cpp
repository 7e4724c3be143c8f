/*
 * Guards calls to an element that may be missing or unusable. Reads ask isValid first and
 * otherwise return a fixed fallback, while value and gesture writes ask isEnabled. The state is
 * asked anew on each call and not remembered, so a handle follows an element that becomes valid or
 * invalid later.
 */
#include "ui/model/ElementHandle.h"

bool ElementHandle::isValid() const
{
    return element != nullptr && element->isValid();
}

bool ElementHandle::isEnabled() const
{
    return element != nullptr && element->isEnabled();
}

bool ElementHandle::canSetName() const
{
    return element != nullptr && element->canSetName();
}

double ElementHandle::getValue() const
{
    return isValid() ? element->getValue() : 0.0;
}

ElementRange ElementHandle::getValueRange() const
{
    return isValid() ? element->getValueRange() : ElementRange {};
}

ElementRange ElementHandle::getDisplayRange() const
{
    return isValid() ? element->getDisplayRange() : ElementRange {};
}

double ElementHandle::getIncrement (int which) const
{
    return isValid() ? element->getIncrement (which) : 1.0;
}

double ElementHandle::getDefaultValue() const
{
    return isValid() ? element->getDefaultValue() : 0.0;
}

juce::String ElementHandle::getName() const
{
    return isValid() ? element->getName() : juce::String();
}

juce::String ElementHandle::getValueText() const
{
    return isValid() ? element->getValueText() : juce::String();
}

double ElementHandle::getValueForText (juce::String text) const
{
    // The element must also support the conversion; a result of 0.0 can therefore mean either no
    // conversion or a text that reads as zero.
    return isValid() && element->canGetValueForText() ? element->getValueForText (std::move (text)) : 0.0;
}

std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> ElementHandle::getNumericInputDisplayData() const
{
    return isValid() ? element->getNumericInputDisplayData() : nullptr;
}

std::shared_ptr<ElementInterface::NameSetterDataInterface> ElementHandle::getNameSetterData() const
{
    return isValid() ? element->getNameSetterData() : nullptr;
}

void ElementHandle::setValue (double value) const
{
    if (isEnabled())
        element->setValue (value);
}

void ElementHandle::setGestureActive (bool active) const
{
    if (isEnabled())
        element->setGestureActive (active);
}

void ElementHandle::setName (juce::String name) const
{
    // Renaming depends on canSetName alone, so this handle does not refuse it for a disabled
    // element.
    if (canSetName())
        element->setName (std::move (name));
}

ConnectedElementHandle::ConnectedElementHandle (ElementPtr elementToShow, ElementListener* listener)
    : ElementHandle (std::move (elementToShow))
{
    // Tests the member, because the parameter was moved from and is empty by now. The listener is
    // passed on as a plain pointer, and the handle keeps no copy of it.
    if (element != nullptr)
        element->addListener (listener);
}
