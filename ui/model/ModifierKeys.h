#pragma once

#include "ui/model/DataModel.h"

#include <cstdint>
#include <functional>

// The keys of the modifier data models, with their hashes.

// Two operand paths and whether the larger (true) or the smaller value is shown.
template <typename K1, typename K2>
struct MaxMinHandles
{
    K1 first;
    K2 second;
    bool isMax = true;

    bool operator== (const MaxMinHandles& other) const
    {
        return first == other.first && second == other.second && isMax == other.isMax;
    }
};

template <typename K1, typename K2>
struct DataModelKeyHash<MaxMinHandles<K1, K2>>
{
    std::size_t operator() (const MaxMinHandles<K1, K2>& key) const noexcept
    {
        std::uint64_t h = std::hash<bool>() (key.isMax);
        h = hashCombine (h, DataModelKeyHash<K1>() (key.first));
        h = hashCombine (h, DataModelKeyHash<K2>() (key.second));
        return (std::size_t) h;
    }
};

// An inner path with the wanted index among `count` alternatives.
template <typename K>
struct IndexedEnablingDataModelIndexType
{
    K path;
    std::int64_t index = 0;
    std::int64_t count = 0;

    bool operator== (const IndexedEnablingDataModelIndexType& other) const
    {
        return path == other.path && index == other.index && count == other.count;
    }
};

template <typename K>
struct DataModelKeyHash<IndexedEnablingDataModelIndexType<K>>
{
    std::size_t operator() (const IndexedEnablingDataModelIndexType<K>& key) const noexcept
    {
        std::uint64_t h = DataModelKeyHash<K>() (key.path);
        h = hashCombine (h, (std::uint64_t) key.index);
        h = hashCombine (h, (std::uint64_t) key.count);
        return (std::size_t) h;
    }
};

// A local value's key text and its number of values.
struct LocalDataModelIndex
{
    juce::String key;
    int count = 0;

    bool operator== (const LocalDataModelIndex& other) const { return key == other.key && count == other.count; }
};

template <>
struct DataModelKeyHash<LocalDataModelIndex>
{
    std::size_t operator() (const LocalDataModelIndex& key) const noexcept
    {
        const std::uint64_t h = DataModelKeyHash<juce::String>() (key.key);
        return (std::size_t) hashCombine (h, std::hash<int>() (key.count));
    }
};
