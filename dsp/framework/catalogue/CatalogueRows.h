#pragma once

#include "dsp/framework/catalogue/Catalogue.h"

#include <cstdint>
#include <iterator>

// Helpers of the group sources: numbered references to type objects and the shape of a table row.
namespace Halden::T4M::catalogue
{
// Type object n of one group, counted from 1 as the tables number them.
struct NumberedTypes
{
    TypeList list;

    const qdParameterType* operator() (int n) const
    {
        return n >= 1 && n <= (int) list.size() ? list[(size_t) (n - 1)] : nullptr;
    }
};

// A group's objects, built on the first call and kept until the module unloads.
template <class Objects>
const Objects& builtOnce()
{
    static const Objects objects;
    return objects;
}

// The standard types shared by the effect tables (the effect base's group).
TypeList standardEffectTypes();

constexpr T4ParameterInfo row (int32_t index, const char* id, const char* label, float defaultValue,
                               const qdParameterType* type, int32_t flags = 0, const char* help = nullptr)
{
    return { index, id, 0, defaultValue, label, type, help, flags, nullptr };
}

template <std::size_t N>
constexpr ParameterTable tableOf (const T4ParameterInfo (&rows)[N])
{
    return { rows, (int32_t) N };
}
} // namespace Halden::T4M::catalogue
