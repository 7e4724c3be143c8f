/*
 * Forwards questions and writes to a target and passes the target's notifications on to its own
 * listeners. The element's own hasListeners signal adds or removes it as a listener on the target,
 * so notifications flow only while someone is watching, whereas reads and writes work at any time.
 * The exchangeable variant reuses all of this and only has to move the registration when its
 * target property changes.
 */
#include "ui/model/DelegatingElement.h"

FixedDelegatingElement::FixedDelegatingElement (ElementPtr targetElement) : target (std::move (targetElement))
{
    followOwnListeners ([this] (bool listened) { onHasListenersChanged (listened); });
}

FixedDelegatingElement::~FixedDelegatingElement()
{
    // The registration ends while the target is still held, and only then is the reference given
    // up.
    stopFollowing();
    target.reset();
}

void FixedDelegatingElement::stopFollowing()
{
    // With the own connections cut first, a late change of hasListeners can no longer reach
    // onHasListenersChanged and register this element again.
    TypedSignalListener<void>::detachTrackers();
    ElementListener::stopListening();
}

void FixedDelegatingElement::onHasListenersChanged (bool listened)
{
    if (target == nullptr)
        return;
    if (listened)
        target->addListener (this);
    else
        target->removeListener (this);
}

ElementRange FixedDelegatingElement::getDisplayRange()
{
    return target != nullptr ? target->getDisplayRange() : ElementRange {};
}

ElementRange FixedDelegatingElement::getValueRange()
{
    return target != nullptr ? target->getValueRange() : ElementRange {};
}

double FixedDelegatingElement::getIncrement (int which)
{
    // Without a target the step is 1, not 0, the same fallback that ElementHandle gives.
    return target != nullptr ? target->getIncrement (which) : 1.0;
}

double FixedDelegatingElement::getDefaultValue()
{
    return target != nullptr ? target->getDefaultValue() : 0.0;
}

juce::String FixedDelegatingElement::getTextForValue (double value)
{
    return target != nullptr ? target->getTextForValue (value) : juce::String();
}

juce::String FixedDelegatingElement::getValueText()
{
    return target != nullptr ? target->getValueText() : juce::String();
}

double FixedDelegatingElement::getValueForText (juce::String text)
{
    return target != nullptr ? target->getValueForText (std::move (text)) : 0.0;
}

juce::StringArray FixedDelegatingElement::getTextAlternativesForValue (double value)
{
    return target != nullptr ? target->getTextAlternativesForValue (value) : juce::StringArray();
}

juce::String FixedDelegatingElement::getName()
{
    return target != nullptr ? target->getName() : juce::String();
}

double FixedDelegatingElement::getValue()
{
    return target != nullptr ? target->getValue() : 0.0;
}

void FixedDelegatingElement::setValue (double value)
{
    if (target != nullptr)
        target->setValue (value);
}

void FixedDelegatingElement::setGestureActive (bool active)
{
    if (target != nullptr)
        target->setGestureActive (active);
}

bool FixedDelegatingElement::isValid()
{
    return target != nullptr && target->isValid();
}

bool FixedDelegatingElement::isEnabled()
{
    return target != nullptr && target->isEnabled();
}

bool FixedDelegatingElement::canGetTextForValue()
{
    return target != nullptr && target->canGetTextForValue();
}

bool FixedDelegatingElement::canGetValueForText()
{
    return target != nullptr && target->canGetValueForText();
}

std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> FixedDelegatingElement::getNumericInputDisplayData()
{
    return target != nullptr ? target->getNumericInputDisplayData() : nullptr;
}

bool FixedDelegatingElement::canSetName()
{
    return target != nullptr && target->canSetName();
}

std::shared_ptr<ElementInterface::NameSetterDataInterface> FixedDelegatingElement::getNameSetterData()
{
    return target != nullptr ? target->getNameSetterData() : nullptr;
}

void FixedDelegatingElement::setName (juce::String name)
{
    if (target != nullptr)
        target->setName (std::move (name));
}

NumericDataModelElement* FixedDelegatingElement::getInnermostElement (int mode)
{
    // Only modes 1 and 2 look through this element, and the target then decides whether to pass
    // the question further down. Any other mode, or a missing target, ends the search here, so the
    // result is not null at this level.
    if (target != nullptr && (mode == 1 || mode == 2))
        return target->getInnermostElement (mode);
    return this;
}

void FixedDelegatingElement::valueChanged (ElementPtr)
{
    // The element passed in is the target and is ignored; listeners registered here deal with this
    // element instead.
    notifyListeners (&ElementListener::valueChanged);
}

void FixedDelegatingElement::rangeChanged (ElementPtr)
{
    notifyListeners (&ElementListener::rangeChanged);
}

void FixedDelegatingElement::textConversionChanged (ElementPtr)
{
    notifyListeners (&ElementListener::textConversionChanged);
}

void FixedDelegatingElement::nameChanged (ElementPtr)
{
    notifyListeners (&ElementListener::nameChanged);
}

void FixedDelegatingElement::enablementChanged (ElementPtr)
{
    notifyListeners (&ElementListener::enablementChanged);
}

void FixedDelegatingElement::elementChanged (ElementPtr)
{
    notifyListeners (&ElementListener::elementChanged);
}

// The initial target is copied twice: into the base, which answers from it, and into the property,
// through which the owner replaces it later.
DelegatingElement::DelegatingElement (ElementPtr initialTarget)
    : FixedDelegatingElement (initialTarget), targetProperty (initialTarget)
{
    targetProperty.connect ([this] (const ElementPtr& newTarget) { onTargetChanged (newTarget); },
                            static_cast<TypedSignalListener<void>*> (this));
}

DelegatingElement::~DelegatingElement()
{
    // Runs before targetProperty is destroyed, and the base destructor's second call then finds
    // the work already done.
    stopFollowing();
}

void DelegatingElement::onTargetChanged (const ElementPtr& newTarget)
{
    // Removing the listener or notifying may release the last outside reference to this element.
    const auto self = keepAlive();
    // Read once, so that leaving the old target and joining the new one follow the same answer. An
    // unwatched element is registered nowhere and only swaps the pointer; its first listener will
    // register it on whatever target is current then.
    const bool listened = hasListeners.get();

    if (listened && target != nullptr)
        target->removeListener (this);

    target = newTarget;

    if (listened)
    {
        if (target != nullptr)
            target->addListener (this);
        // Comes last, so listeners that read again already reach the new target, or the neutral
        // answers if it is empty.
        notifyListeners (&ElementListener::elementChanged);
    }
}
