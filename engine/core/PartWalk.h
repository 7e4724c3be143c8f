#pragma once

#include "engine/ProgramType.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

// The order in which the engine visits its parts: the walk of the render (parts in use, or the element
// groups of the two special layouts) and the order the assignables reach the parts. The part search the
// processor asks for follows the walk (PartFinder).
class PartWalk
{
public:
    static constexpr int partCount = 64;

    PartWalk (const std::atomic<int>& layout, const std::atomic<int>& inUse) noexcept
        : layoutType (layout), partsInUse (inUse)
    {
    }

    // The part after `index` in the render's walk (partCount at its end).
    int next (int index) const noexcept;
    // The parts the render's walk visits from part 1 on, one bit each (parts below partCount).
    std::uint64_t elementsFromFirst() const noexcept;
    // Equal as long as the walk is the same.
    std::uint64_t shape() const noexcept
    {
        return static_cast<std::uint64_t> (static_cast<std::uint32_t> (layoutType.load (std::memory_order_relaxed))) << 32
               | static_cast<std::uint32_t> (partsInUse.load (std::memory_order_relaxed));
    }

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

private:
    const std::atomic<int>& layoutType;
    const std::atomic<int>& partsInUse;
};
