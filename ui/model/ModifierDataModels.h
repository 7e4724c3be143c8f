#pragma once

#include "ui/model/AlternativeStringReplacingElement.h"
#include "ui/model/DataModel.h"
#include "ui/model/DecoratorElements.h"
#include "ui/model/FilterEmptyStringsElement.h"
#include "ui/model/FixedElement.h"
#include "ui/model/HoldingElement.h"
#include "ui/model/LocalElement.h"
#include "ui/model/MaxMinElement.h"
#include "ui/model/ModifierKeys.h"

#include <juce_events/juce_events.h>

#include <unordered_map>
#include <vector>

// The data models behind the modifier prefixes. Each caches by its own key and resolves inner paths
// through another model (the whole modifier model), so prefixes nest.

// Wraps the element an inner path names in a decorator.
template <typename Decorator, typename K>
class DecoratingDataModel : public SimpleDataModel<K>
{
public:
    explicit DecoratingDataModel (NumericDataModel<K>* resolver) : resolver (resolver) {}

protected:
    ElementPtr createElement (const K& key) override
    {
        auto inner = resolver != nullptr ? resolver->getElement (key) : nullptr;
        if (inner == nullptr)
            return {};
        return makeDecorator (std::move (inner));
    }

    virtual ElementPtr makeDecorator (ElementPtr inner) { return std::make_shared<Decorator> (std::move (inner)); }

private:
    NumericDataModel<K>* resolver;
};

template <typename K>
using InvertingDataModel = DecoratingDataModel<InvertingElement, K>;
template <typename K>
using AsDBDataModel = DecoratingDataModel<AsDBElement, K>;
template <typename K>
using NonZeroDataModel = DecoratingDataModel<NonZeroElement, K>;
template <typename K>
using FineIncrementDataModel = DecoratingDataModel<FineIncrementElement, K>;
template <typename K>
using FilterEmptyStringsDataModel = DecoratingDataModel<FilterEmptyStringsElement, K>;

// Holding elements, stepped every 50 ms exactly while any of them is listened to.
template <typename K>
class HoldingDataModel : public DecoratingDataModel<HoldingElement, K>, public juce::Timer
{
public:
    static constexpr int timerPeriodMs = 50;

    HoldingDataModel (NumericDataModel<K>* resolver, NanosecondClock clock)
        : DecoratingDataModel<HoldingElement, K> (resolver), clock (std::move (clock))
    {
        this->inUse.connect (
            [this] (bool used)
            {
                if (used)
                    startTimer (timerPeriodMs);
                else
                    stopTimer();
            },
            static_cast<TypedSignalListener<void>*> (this));
    }

    ~HoldingDataModel() override { stopTimer(); }

    void timerCallback() override
    {
        for (const auto& [key, element] : this->liveElements())
            static_cast<HoldingElement&> (*element).timerStep();
    }

protected:
    ElementPtr makeDecorator (ElementPtr inner) override
    {
        return std::make_shared<HoldingElement> (std::move (inner), clock);
    }

private:
    NanosecondClock clock;
};

// The larger or smaller of the elements two paths name; nothing unless both name one.
template <typename K1, typename K2>
class MaxMinDataModel : public SimpleDataModel<MaxMinHandles<K1, K2>>
{
public:
    MaxMinDataModel (NumericDataModel<K1>* firstResolver, NumericDataModel<K2>* secondResolver)
        : firstResolver (firstResolver), secondResolver (secondResolver)
    {
    }

protected:
    ElementPtr createElement (const MaxMinHandles<K1, K2>& key) override
    {
        auto first = firstResolver != nullptr ? firstResolver->getElement (key.first) : nullptr;
        auto second = secondResolver != nullptr ? secondResolver->getElement (key.second) : nullptr;
        if (first == nullptr || second == nullptr)
            return {};
        return std::make_shared<MaxMinElement> (std::move (first), std::move (second), key.isMax);
    }

private:
    NumericDataModel<K1>* firstResolver;
    NumericDataModel<K2>* secondResolver;
};

template <typename K>
class IndexedEnablingDataModel : public SimpleDataModel<IndexedEnablingDataModelIndexType<K>>
{
public:
    explicit IndexedEnablingDataModel (NumericDataModel<K>* resolver) : resolver (resolver) {}

protected:
    ElementPtr createElement (const IndexedEnablingDataModelIndexType<K>& key) override
    {
        auto inner = resolver != nullptr ? resolver->getElement (key.path) : nullptr;
        if (inner == nullptr)
            return {};
        return std::make_shared<IndexedEnablingElement> ((std::uint64_t) key.index, (std::uint64_t) key.count,
                                                         std::move (inner));
    }

private:
    NumericDataModel<K>* resolver;
};

// Elements described by their text; a malformed text names nothing (and is parsed again next time).
class FixedDataModel : public SimpleDataModel<juce::String>
{
protected:
    ElementPtr createElement (const juce::String& key) override { return parseFixedElement (key); }
};

// Editor-only choices kept in the page's local store; every element follows `localStorage`.
class LocalDataModel : public SimpleDataModel<LocalDataModelIndex>
{
public:
    ConstProperty<std::shared_ptr<LocalStorageInterface>, void, LockingPolicies::UIThreadOnly> localStorage;

protected:
    ElementPtr createElement (const LocalDataModelIndex& key) override;
};

// Wraps whatever the model below resolves in an AlternativeStringReplacingElement, and gives it the
// replacement texts listed for exactly its path.
template <typename K>
class StringReplacingDataModel : public SimpleDataModel<K>
{
public:
    explicit StringReplacingDataModel (NumericDataModel<K>* wrapped) : wrapped (wrapped) {}

    // Clears the texts of every live element.
    void clearLiveReplacements()
    {
        for (const auto& [key, element] : this->liveElements())
            static_cast<AlternativeStringReplacingElement&> (*element).clearReplacementStrings();
    }

    // Stores the texts for `key` (overwriting) and hands them to its live element, if any.
    void installReplacements (const K& key, const std::vector<juce::String>& texts)
    {
        table[key] = texts;
        if (auto live = this->findLiveElement (key))
            static_cast<AlternativeStringReplacingElement&> (*live).setReplacementStrings (texts);
    }

protected:
    ElementPtr createElement (const K& key) override
    {
        auto inner = wrapped != nullptr ? wrapped->getElement (key) : nullptr;
        if (inner == nullptr)
            return {};

        auto element = std::make_shared<AlternativeStringReplacingElement> (std::move (inner));
        const auto listed = table.find (key);
        if (listed != table.end())
            element->setReplacementStrings (listed->second);
        return element;
    }

private:
    NumericDataModel<K>* wrapped;
    std::unordered_map<K, std::vector<juce::String>, DataModelKeyHash<K>> table;
};
