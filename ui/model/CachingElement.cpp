/*
 * Answers reads from stored copies, so repeated questions need not reach the target. The name, the
 * value and the flags are read at once, in the constructor and in refreshAll; the ranges, the
 * value text and the two data objects are fetched at the first question and kept until a reset.
 * Callbacks from the target renew the copies they concern before listeners are told, so a listener
 * that reads back sees the new state.
 */
#include "ui/model/CachingElement.h"

#include "ui/model/ValueDiffers.h"

CachingElement::CachingElement (ElementPtr targetElement) : target (std::move (targetElement))
{
    jassert (target != nullptr);
    name = target->getName();
    value = target->getValue();
    valid = target->isValid();
    enabled = target->isEnabled();
    textForValue = target->canGetTextForValue();
    valueForText = target->canGetValueForText();
    nameSettable = target->canSetName();

    hasListeners.connect ([this] (bool listened) { onHasListenersChanged (listened); },
                          static_cast<TypedSignalListener<void>*> (this));
}

CachingElement::~CachingElement()
{
    // The hasListeners connection goes first, so its handler, which captures this element, no
    // longer runs during the rest of the teardown.
    TypedSignalListener<void>::detachTrackers();
    ElementListener::stopListening();
}

void CachingElement::onHasListenersChanged (bool listened)
{
    if (listened)
    {
        target->addListener (this);
        // Changes made while nobody listened were not delivered here, so every copy may be out of
        // date by now.
        refreshAll();
    }
    else
    {
        target->removeListener (this);
    }
}

void CachingElement::refreshAll()
{
    rangeCache.reset();
    valueTextCache.reset();
    name = target->getName();
    value = target->getValue();
    valid = target->isValid();
    enabled = target->isEnabled();
    textForValue = target->canGetTextForValue();
    valueForText = target->canGetValueForText();
    numericInputDisplayDataCache.reset();
    nameSettable = target->canSetName();
    nameSetterDataCache.reset();
}

const CachingElement::Ranges& CachingElement::ranges()
{
    // The five answers are gathered in a local first, so the cache counts as filled only once all
    // of them have been read.
    if (! rangeCache.has_value())
    {
        Ranges fresh;
        fresh.displayRange = target->getDisplayRange();
        fresh.valueRange = target->getValueRange();
        fresh.fineIncrement = target->getIncrement (0);
        fresh.coarseIncrement = target->getIncrement (1);
        fresh.defaultValue = target->getDefaultValue();
        rangeCache = fresh;
    }
    return *rangeCache;
}

juce::String CachingElement::getValueText()
{
    if (! valueTextCache.has_value())
        valueTextCache = target->getValueText();
    return *valueTextCache;
}

std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> CachingElement::getNumericInputDisplayData()
{
    if (! numericInputDisplayDataCache.has_value())
        numericInputDisplayDataCache = target->getNumericInputDisplayData();
    return *numericInputDisplayDataCache;
}

std::shared_ptr<ElementInterface::NameSetterDataInterface> CachingElement::getNameSetterData()
{
    if (! nameSetterDataCache.has_value())
        nameSetterDataCache = target->getNameSetterData();
    return *nameSetterDataCache;
}

void CachingElement::setValue (double newValue)
{
    if (! valid || ! enabled || ! differs (newValue, value))
        return;

    // A listener told during the write may drop the last outside reference to this element.
    const auto self = keepAlive();
    target->setValue (newValue);
    // Reads the value back instead of storing newValue, as the target may have settled on another
    // one. An unwatched element gets no callback and depends on this call; if the callback already
    // came, the value no longer differs and nobody is told twice.
    valueChanged (target);
}

void CachingElement::setGestureActive (bool active)
{
    if (valid)
        target->setGestureActive (active);
}

void CachingElement::setName (juce::String newName)
{
    if (valid && nameSettable && newName != name)
        target->setName (newName);
}

void CachingElement::valueChanged (ElementPtr)
{
    valueTextCache.reset();
    const double fresh = target->getValue();
    if (differs (fresh, value))
    {
        value = fresh;
        notifyListeners (&ElementListener::valueChanged);
    }
}

void CachingElement::rangeChanged (ElementPtr)
{
    numericInputDisplayDataCache.reset();
    // An empty cache means nobody has asked for the ranges since they were last dropped, so a
    // second change without a read in between stays silent.
    if (rangeCache.has_value())
    {
        rangeCache.reset();
        notifyListeners (&ElementListener::rangeChanged);
    }
}

void CachingElement::textConversionChanged (ElementPtr)
{
    textForValue = target->canGetTextForValue();
    valueForText = target->canGetValueForText();
    numericInputDisplayDataCache.reset();
    valueTextCache.reset();
    notifyListeners (&ElementListener::textConversionChanged);
}

void CachingElement::nameChanged (ElementPtr)
{
    const auto fresh = target->getName();
    if (fresh != name)
    {
        name = fresh;
        notifyListeners (&ElementListener::nameChanged);
    }
}

void CachingElement::enablementChanged (ElementPtr)
{
    // The text is dropped even when both flags turn out unchanged.
    valueTextCache.reset();
    const bool freshValid = target->isValid();
    const bool freshEnabled = target->isEnabled();
    if (freshValid != valid || freshEnabled != enabled)
    {
        valid = freshValid;
        enabled = freshEnabled;
        notifyListeners (&ElementListener::enablementChanged);
    }
}

void CachingElement::elementChanged (ElementPtr)
{
    refreshAll();
    notifyListeners (&ElementListener::elementChanged);
}
