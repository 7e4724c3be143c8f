/*
 * Keeps an integer choice in memory and exchanges it with a replaceable key-value store.
 * setValue() touches only `current` and the listeners; the store is read when it is set, and
 * written when it is replaced or the element is destroyed.
 */
#include "ui/model/LocalElement.h"

#include <cmath>

std::optional<int> SimpleLocalStorage::getValue (const juce::String& key)
{
    const auto found = values.find (key);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

LocalElement::LocalElement (juce::String storageKey, unsigned valueCount, unsigned defaultValueIndex)
    : key (std::move (storageKey)), count (valueCount), defaultIndex (defaultValueIndex), current (defaultValueIndex)
{
    storage.connectOldNew ([this] (const auto& oldStore, const auto& newStore) { onStorageChanged (oldStore, newStore); },
                           static_cast<TypedSignalListener<void>*> (this));
}

LocalElement::~LocalElement()
{
    TypedSignalListener<void>::detachTrackers();
    if (const auto store = storage.get())
        store->setValue (key, (int) current);
}

void LocalElement::setValue (double value)
{
    // NaN would pass both comparisons below unchanged, and converting it to an integer is
    // undefined.
    if (std::isnan (value))
        return;

    // With a count of 4 the top is 3, so 7.2 becomes 3 and 1.5 rounds to 2.
    const double top = (double) (std::uint32_t) (count - 1u);
    if (value > top)
        value = top;
    if (value < 0.0)
        value = 0.0;

    current = (std::uint32_t) std::round (value);
    notifyListeners (&ElementListener::valueChanged);
}

void LocalElement::onStorageChanged (const std::shared_ptr<LocalStorageInterface>& oldStore,
                                     const std::shared_ptr<LocalStorageInterface>& newStore)
{
    // Must come before `current` is overwritten with the new store's value.
    if (oldStore != nullptr)
        oldStore->setValue (key, (int) current);

    if (newStore != nullptr)
    {
        const auto stored = newStore->getValue (key);
        current = stored.has_value() ? (std::uint32_t) *stored : defaultIndex;
        // Also catches negative stored numbers: -1 converts to 4294967295 and falls back to the
        // default.
        if (current >= count)
            current = defaultIndex;
    }
    else
    {
        current = defaultIndex;
    }

    // Swapping one store for another keeps the element valid, so only the value is announced.
    if (oldStore != nullptr && newStore != nullptr)
        notifyListeners (&ElementListener::valueChanged);
    else
        notifyListeners (&ElementListener::enablementChanged);
}
