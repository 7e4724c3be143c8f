#pragma once

#include "catalogue/framework/catalogue/Catalogue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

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

// The standard types shared by the instrument tables (the instrument types' group).
TypeList instrumentTypes();

constexpr T4ParameterInfo row (int32_t index, const char* id, const char* label, float defaultValue,
                               const qdParameterType* type, int32_t flags = 0, const char* help = nullptr)
{
    return { index, id, 0, defaultValue, label, type, help, flags, nullptr };
}

// A row placed in a section (a number) or a tag group (textGroup, buttonGroup).
constexpr T4ParameterInfo inGroup (int32_t group, T4ParameterInfo info)
{
    info.group = group;
    return info;
}

// A row whose reserved field is set.
constexpr T4ParameterInfo withReserved (const void* reserved, T4ParameterInfo info)
{
    info.reserved = reserved;
    return info;
}

template <std::size_t N>
constexpr ParameterTable tableOf (const T4ParameterInfo (&rows)[N])
{
    return { rows, (int32_t) N };
}

// The id with a space before each new word, number or capitalised word after an abbreviation:
// "DistTube1OutLPFreq" -> "Dist Tube 1 Out LP Freq".
std::string spacedWords (const char* id);

// One row of a long table, given by id and type only: the type is object typeNumber of typeGroup, or none
// when typeGroup is null.
struct ListedRow
{
    const char* id;
    const SourceGroup* typeGroup;
    int typeNumber;
    int32_t group = 0;
    int32_t flags = 0;
    const char* help = nullptr;
};

// A long table built from its listed rows. A row with a type is labelled with its id spelt as words and
// starts at its centre, or off when it is a switch; a row without a type has no label and starts at 0.
template <std::size_t N>
class ListedTable
{
public:
    explicit ListedTable (const ListedRow (&listed)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            const ListedRow& source = listed[i];
            const qdParameterType* type = source.typeGroup != nullptr ? typeObject (*source.typeGroup, source.typeNumber)
                                                                      : nullptr;
            const char* label = nullptr;
            if (type != nullptr)
            {
                labels[i] = spacedWords (source.id);
                label = labels[i].c_str();
            }
            const bool startsOff = type == nullptr || type->getKind() == onOffKind;
            rows[i] = row ((int32_t) i, source.id, label, startsOff ? 0.0f : 0.5f, type, source.flags, source.help);
            rows[i].group = source.group;
        }
    }

    ParameterTable table() const { return { rows.data(), (int32_t) N }; }

private:
    static constexpr int onOffKind = 14;
    std::array<std::string, N> labels;
    std::array<T4ParameterInfo, N> rows {};
};
} // namespace Halden::T4M::catalogue
