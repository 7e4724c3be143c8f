#pragma once

#include "engine/ProgramType.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

class MorrowElement;

// The order in which the engine visits its parts: the walk of the render (parts in use, or the element
// groups of the two special layouts), the order the assignables reach the parts, and the part search the
// processor asks for (1-based part numbers, -1 when none).
class PartWalk
{
public:
    static constexpr int partCount = 64;

    PartWalk (const std::array<std::unique_ptr<MorrowElement>, partCount>& engineParts, const std::atomic<int>& layout,
              const std::atomic<int>& inUse) noexcept
        : parts (engineParts), layoutType (layout), partsInUse (inUse)
    {
    }

    // The part after `index` in the render's walk (partCount at its end).
    int next (int index) const noexcept;

    // Visits the parts an assignable reaches, in order.
    template <typename Visit>
    void forEachAssignable (Visit&& visit) const
    {
        const int type = layoutType.load (std::memory_order_relaxed);
        if (type == 0)
        {
            const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
            for (int i = 0; i < end; ++i)
                visit (i);
            return;
        }
        for (const auto [first, last] : { std::array<int, 2> { 0, 5 }, { 10, 15 }, { 20, 24 }, { 39, 44 } })
            for (int i = first; i <= last; ++i)
                visit (i);
        for (int i = type == program_type::layeredWithSends ? 52 : 50; i < partCount; ++i)
            visit (i);
    }

    int findFirst (int kind, int effectId, bool includeMuted) const
    {
        return find (kind, effectId, includeMuted, false);
    }
    int findLast (int kind, int effectId, bool includeMuted) const { return find (kind, effectId, includeMuted, true); }
    // The n-th matching part counted from the end of the walk.
    int findFromEnd (int kind, int n, bool includeMuted) const;

private:
    int find (int kind, int effectId, bool includeMuted, bool last) const;
    bool matches (int index, int kind, int effectId, bool includeMuted, bool checkEffect) const;

    const std::array<std::unique_ptr<MorrowElement>, partCount>& parts;
    const std::atomic<int>& layoutType;
    const std::atomic<int>& partsInUse;
};
