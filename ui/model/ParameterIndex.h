#pragma once

#include <cstddef>
#include <functional>
#include <tuple>

// A page (0 to 31), a group within it (0 to 7) and a slot (0 to 15) of the program-edit pages.
struct ParameterIndex
{
    static constexpr int invalidSlot = 2147483647;

    int tab = 0;
    int subTab = 0;
    int slot = 0;

    ParameterIndex() = default;
    // A slot of 16 or more (or negative) is stored as invalidSlot.
    ParameterIndex (int page, int group, int slotIndex) noexcept
        : tab (page), subTab (group), slot ((unsigned) slotIndex < 16u ? slotIndex : invalidSlot)
    {
    }

    bool isValid() const noexcept { return (unsigned) tab < 32u && (unsigned) subTab < 8u && (unsigned) slot < 16u; }
    bool operator== (const ParameterIndex&) const = default;
    // By page, then group, then slot, each as an unsigned number.
    bool operator<(const ParameterIndex& other) const noexcept
    {
        return std::tuple ((unsigned) tab, (unsigned) subTab, (unsigned) slot)
               < std::tuple ((unsigned) other.tab, (unsigned) other.subTab, (unsigned) other.slot);
    }
};

template <>
struct std::hash<ParameterIndex>
{
    std::size_t operator() (const ParameterIndex& index) const noexcept;
};
