/*
 * Builds local elements that follow the model's shared store, each starting with the current one.
 */
#include "ui/model/ModifierDataModels.h"

ElementPtr LocalDataModel::createElement (const LocalDataModelIndex& key)
{
    // Key "View" with count 3 gives the text "View - 3".
    auto element = std::make_shared<LocalElement> (key.key + " - " + juce::String (key.count), (unsigned) key.count, 0u);

    // The connection ends with the element's own storage property.
    auto* follower = element.get();
    localStorage.connect ([follower] (const std::shared_ptr<LocalStorageInterface>& store)
                          { follower->storage.set (store); },
                          &static_cast<Trackable&> (element->storage));
    element->storage.set (localStorage.get());
    return element;
}
