#pragma once

#include "ui/model/ElementHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Resolves a key to an element; a key that names nothing gives an empty pointer. Never throws.
template <typename T>
class NumericDataModel
{
public:
    virtual ~NumericDataModel() = default;
    virtual ElementPtr getElement (const T& key) = 0;
};

// h <- h xor (v + 0x9e3779b9 + (h << 6) + (h >> 2)) on 64-bit unsigned values.
constexpr std::uint64_t hashCombine (std::uint64_t h, std::uint64_t v) noexcept
{
    return h ^ (v + 0x9e3779b9u + (h << 6) + (h >> 2));
}

// The hash of a data-model key; texts hash with their 64-bit hash code.
template <typename T>
struct DataModelKeyHash
{
    std::size_t operator() (const T& key) const noexcept { return std::hash<T>() (key); }
};

template <>
struct DataModelKeyHash<juce::String>
{
    std::size_t operator() (const juce::String& key) const noexcept { return (std::size_t) key.hashCode64(); }
};

// A data model that hands out the same element for an equal key while anybody holds it, and tells through
// `inUse` whether any of its elements is listened to. It keeps only weak references: elements belong to
// whoever holds them. Subclasses build elements in createElement.
template <typename T>
class SimpleDataModel : public NumericDataModel<T>, public TypedSignalListener<void>
{
public:
    SimpleDataModel() = default;
    SimpleDataModel (const SimpleDataModel&) = delete;
    SimpleDataModel& operator= (const SimpleDataModel&) = delete;

    // createElement may ask this model again for other keys while an entry is being filled: the map is
    // node based, so the entry stays valid while others are inserted.
    ElementPtr getElement (const T& key) final
    {
        auto& entry = cache[key];
        if (auto live = entry.lock())
            return live;

        auto created = createElement (key);
        if (created == nullptr)
            return {};

        created->hasListeners.connect ([this] (bool listened) { onElementHasListenersChanged (listened); },
                                       static_cast<TypedSignalListener<void>*> (this));
        entry = created;
        return created;
    }

    // True exactly while at least one live element of this model has listeners.
    Property<bool, LockingPolicies::UIThreadOnly> inUse { false };

protected:
    // A new element for a key without a live one, or an empty pointer when the key cannot be served.
    virtual ElementPtr createElement (const T& key) = 0;

    // The live element for `key`, without creating one.
    ElementPtr findLiveElement (const T& key) const
    {
        const auto found = cache.find (key);
        return found != cache.end() ? found->second.lock() : nullptr;
    }

    // The live elements with their keys, held while the caller works on them (the caller may resolve
    // further keys meanwhile).
    std::vector<std::pair<T, ElementPtr>> liveElements() const
    {
        std::vector<std::pair<T, ElementPtr>> live;
        for (const auto& [key, weak] : cache)
            if (auto element = weak.lock())
                live.emplace_back (key, std::move (element));
        return live;
    }

private:
    void onElementHasListenersChanged (bool listened)
    {
        listenedElements += listened ? 1 : -1;
        inUse.set (listenedElements != 0);
    }

    std::unordered_map<T, std::weak_ptr<NumericDataModelElement>, DataModelKeyHash<T>> cache;
    int listenedElements = 0;
};

// Asks its stages in order; the first that claims the key answers, even with no element.
template <typename T>
class CollatingDataModel : public NumericDataModel<T>
{
public:
    using Stage = std::function<std::optional<ElementHandle> (const T&)>;

    void addStage (Stage stage) { stages.push_back (std::move (stage)); }

    ElementPtr getElement (const T& key) override
    {
        for (const auto& stage : stages)
            if (auto handle = stage (key))
                return handle->getElement();
        return {};
    }

private:
    std::vector<Stage> stages;
};
