/*
 * Shows the information items of a plug-in instance as read-only elements, by index and by name.
 * When the wrapper or its processor changes, the interface is looked up again and stored in a
 * property, whose change handler refreshes the live elements and starts or stops the timer. A
 * timer tick compares change counts and re-reads only the items reported as changed; the element
 * then compares old and new contents and tells its listeners. The name model maps names to indices
 * and hands out delegating elements, which it points at new targets when the interface changes.
 */
#include "ui/model/ExtendedPluginInstanceModels.h"

#include "ui/model/ValueDiffers.h"
#include "ui/model/DelegatingElement.h"

#include <juce_audio_processors/juce_audio_processors.h>

// --- ExtendedPluginInstanceElement --------------------------------------------------------------------

juce::String ExtendedPluginInstanceElement::getTextForValue (double v)
{
    // Narrowed to float, the type the value is stored in, so that the text is formed as in
    // getValueText.
    return kind == Kind::number ? juce::String ((float) v) : juce::String();
}

juce::String ExtendedPluginInstanceElement::getValueText()
{
    switch (kind)
    {
        case Kind::number: return juce::String (value);
        case Kind::text: return text;
        case Kind::none: break;
    }
    return {};
}

double ExtendedPluginInstanceElement::getValueForText (juce::String t)
{
    return kind == Kind::number ? t.getDoubleValue() : 0.0;
}

void ExtendedPluginInstanceElement::setItemName (const juce::String& itemName)
{
    if (itemName != name)
    {
        name = itemName;
        notifyListeners (&ElementListener::nameChanged);
    }
}

void ExtendedPluginInstanceElement::setNumber (const juce::String& itemName, float newValue, float newMinimum,
                                               float newMaximum)
{
    // Members are read again after a notification, so the element is held for the whole call in
    // case a listener lets go of it.
    const auto keep = keepAlive();
    if (kind == Kind::number)
    {
        setItemName (itemName);
        // The range goes before the value, so a listener told of a new value already sees the
        // range that belongs to it. If only the range moves, say from 0..1 to 0..2 with the value
        // still 0.5, valueChanged is not sent.
        if (differs (newMinimum, minimum) || differs (newMaximum, maximum))
        {
            minimum = newMinimum;
            maximum = newMaximum;
            notifyListeners (&ElementListener::rangeChanged);
        }
        if (differs (newValue, value))
        {
            value = newValue;
            notifyListeners (&ElementListener::valueChanged);
        }
        return;
    }
    // A change of kind alters validity, range and text together, so the fields are all set first
    // and one elementChanged covers them.
    kind = Kind::number;
    name = itemName;
    value = newValue;
    minimum = newMinimum;
    maximum = newMaximum;
    text = {};
    notifyListeners (&ElementListener::elementChanged);
}

void ExtendedPluginInstanceElement::setText (const juce::String& itemName, const juce::String& newText)
{
    const auto keep = keepAlive();
    if (kind == Kind::text)
    {
        setItemName (itemName);
        if (newText != text)
        {
            text = newText;
            // A text item's numeric value stays 0, so the new text is reported as a changed
            // conversion and not as a changed value.
            notifyListeners (&ElementListener::textConversionChanged);
        }
        return;
    }
    kind = Kind::text;
    name = itemName;
    value = minimum = maximum = 0.0f;
    text = newText;
    notifyListeners (&ElementListener::elementChanged);
}

void ExtendedPluginInstanceElement::setNone()
{
    // An element that is already empty stays silent, so repeated refreshes without an interface
    // cause no notifications.
    if (kind == Kind::none)
        return;
    kind = Kind::none;
    name = {};
    text = {};
    value = minimum = maximum = 0.0f;
    notifyListeners (&ElementListener::elementChanged);
}

// --- ExtendedPluginInstanceDataModel ------------------------------------------------------------------

ExtendedPluginInstanceDataModel::ExtendedPluginInstanceDataModel (PluginWrapper* wrapper)
{
    pluginWrapper.set (wrapper);
    auto* receiver = static_cast<TypedSignalListener<void>*> (this);
    // The interface is unchanged here; passing it again lets the handler weigh the new inUse state
    // and start or stop the timer.
    inUse.connect ([this] (bool) { onExtendedInformationChanged (extendedInformation.get()); }, receiver);
    extendedInformation.connect ([this] (AudioPluginInstanceExtendedInformation* information)
                                 { onExtendedInformationChanged (information); },
                                 receiver);
    pluginWrapper.connectOldNew ([this] (PluginWrapper* oldWrapper, PluginWrapper* newWrapper)
                                 { onPluginWrapperChanged (oldWrapper, newWrapper); },
                                 receiver);
    // The wrapper was set before the handlers were connected, so the first registration and lookup
    // are made by hand.
    onPluginWrapperChanged (nullptr, wrapper);
}

ExtendedPluginInstanceDataModel::~ExtendedPluginInstanceDataModel()
{
    // Detached in the destructor's body, while the members still exist: base classes are destroyed
    // only after the members, which the callbacks use.
    PluginWrapperListener::detachTrackers();
    TypedSignalListener<void>::detachTrackers();
    stopTimer();
}

AudioPluginInstanceExtendedInformation* ExtendedPluginInstanceDataModel::findExtendedInformation (PluginWrapper* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    const auto instance = wrapper->getProcessor();
    // The cast gives null for a plug-in that does not implement the interface, and also when there
    // is no instance; the elements then become empty.
    return dynamic_cast<AudioPluginInstanceExtendedInformation*> (instance.get());
}

void ExtendedPluginInstanceDataModel::onPluginWrapperChanged (PluginWrapper* oldWrapper, PluginWrapper* newWrapper)
{
    if (oldWrapper != nullptr)
        oldWrapper->remove (*this);
    if (newWrapper != nullptr)
        newWrapper->add (*this, true);
    // Null first, so that listeners hear a change even when the same interface is found again.
    extendedInformation.set (nullptr);
    extendedInformation.set (findExtendedInformation (newWrapper));
}

void ExtendedPluginInstanceDataModel::processorChangedOnMessageThread (PluginWrapper* source)
{
    // The wrapper is the same, so the registration stays and only the lookup is repeated, again
    // through null.
    extendedInformation.set (nullptr);
    extendedInformation.set (findExtendedInformation (source));
}

void ExtendedPluginInstanceDataModel::onExtendedInformationChanged (AudioPluginInstanceExtendedInformation* information)
{
    // Polling needs both an interface and a listened-to element. This runs on a change of either,
    // so the timer follows whichever changed last.
    if (information != nullptr && inUse.get())
        startTimer (pollIntervalMs);
    else
        stopTimer();

    // The cast relies on createElement, which makes elements of this one type only.
    for (const auto& [index, element] : liveElements())
        updateElement (static_cast<ExtendedPluginInstanceElement*> (element.get()), index);

    // The baseline for the next poll, which asks only for changes since this count.
    lastChangeCount = information != nullptr ? information->getChangeCount() : 0;
}

// Copies one item into its element, choosing the setter by the item's type. The element may be
// null, as when a poll finds a changed item that has no live element; the item's value is still
// read, but nothing is stored.
void ExtendedPluginInstanceDataModel::updateElement (ExtendedPluginInstanceElement* element, int index)
{
    auto* information = extendedInformation.get();
    // A negative index names no item: the interface is not asked about it.
    if (information == nullptr || index < 0 || index >= information->getNumItems())
    {
        if (element != nullptr)
            element->setNone();
        return;
    }

    const auto name = information->getItemName (index);
    switch (information->getItemType (index))
    {
        case AudioPluginInstanceExtendedInformation::number:
        {
            const float value = information->getNumericValue (index);
            if (element != nullptr)
            {
                const auto [minimum, maximum] = information->getNumericRange (index);
                element->setNumber (name, value, minimum, maximum);
            }
            return;
        }
        case AudioPluginInstanceExtendedInformation::text:
        {
            const auto text = information->getTextValue (index);
            if (element != nullptr)
                element->setText (name, text);
            return;
        }
        // Raw data has no form an element could show: the value is fetched, released at once, and
        // the element ends up empty like one of an unknown type.
        case AudioPluginInstanceExtendedInformation::rawData: information->getRawValue (index).reset(); break;
        default: break;
    }
    if (element != nullptr)
        element->setNone();
}

void ExtendedPluginInstanceDataModel::timerCallback()
{
    auto* information = extendedInformation.get();
    if (information == nullptr)
        return;

    // The new count is stored before the items are read, so a change made during the loop still
    // counts as new at the next poll. If the last count was 7 and it is now 9, the items are asked
    // for changes since 7.
    const int previous = std::exchange (lastChangeCount, information->getChangeCount());
    if (! information->hasChangedSince (previous))
        return;

    const int count = information->getNumItems();
    for (int i = 0; i < count; ++i)
        if (information->hasItemChangedSince (i, previous))
            updateElement (static_cast<ExtendedPluginInstanceElement*> (findLiveElement (i).get()), i);
}

ElementPtr ExtendedPluginInstanceDataModel::createElement (const int& index)
{
    auto element = std::make_shared<ExtendedPluginInstanceElement>();
    // Filled before it is handed out, so the first holder sees the item's present state without
    // waiting for a poll.
    updateElement (element.get(), index);
    return element;
}

// --- NamedExtendedPluginInstanceDataModel -------------------------------------------------------------

NamedExtendedPluginInstanceDataModel::NamedExtendedPluginInstanceDataModel (
    NumericDataModel<int>& numbered,
    ConstProperty<AudioPluginInstanceExtendedInformation*, void, LockingPolicies::UIThreadOnly>& information)
    : indexModel (numbered)
{
    information.connect ([this] (AudioPluginInstanceExtendedInformation* now) { rebuildNames (now); },
                         static_cast<TypedSignalListener<void>*> (this));
    // Connecting covers later changes; the names of the interface already present are collected
    // here.
    rebuildNames (information.get());
}

void NamedExtendedPluginInstanceDataModel::rebuildNames (AudioPluginInstanceExtendedInformation* information)
{
    indexByName.clear();
    const int count = information != nullptr ? information->getNumItems() : 0;
    for (int i = 0; i < count; ++i)
        indexByName.insert_or_assign (information->getItemName (i), i);

    // Live elements are kept and only retargeted, so their holders need not ask again. A name that
    // is gone gets an empty target.
    for (const auto& [name, element] : liveElements())
        if (auto* named = dynamic_cast<DelegatingElement*> (element.get()))
            named->targetProperty.set (findElementByName (name));
}

ElementPtr NamedExtendedPluginInstanceDataModel::findElementByName (const juce::String& name)
{
    const auto found = indexByName.find (name);
    return found != indexByName.end() ? indexModel.getElement (found->second) : nullptr;
}

ElementPtr NamedExtendedPluginInstanceDataModel::createElement (const juce::String& name)
{
    // An unknown name still gets an element, with an empty target, so that a later rebuildNames
    // can connect it.
    return std::make_shared<DelegatingElement> (findElementByName (name));
}
