#include "engine/core/PartWalk.h"

int PartWalk::next (int index) const noexcept
{
    const int type = layoutType.load (std::memory_order_relaxed);
    if (type != 0)
    {
        // The special layout's element groups: the walk jumps from the last element of a group to the
        // first of the next (the last group starts at 52 for layeredWithSends, at 50 for layered).
        struct Jump
        {
            int last, next;
        };
        const int lastGroup = type == program_type::layeredWithSends ? 52 : 50;
        const Jump jumps[] = { { 5, 10 }, { 15, 20 }, { 24, lastGroup }, { 44, lastGroup } };
        for (const Jump& jump : jumps)
            if (index == jump.last)
                return jump.next;
        return index + 1;
    }
    const int following = index + 1;
    return following == partsInUse.load (std::memory_order_relaxed) ? partCount : following;
}

std::uint64_t PartWalk::elementsFromFirst() const noexcept
{
    std::uint64_t elements = 0;
    for (int index = 1; index > 0 && index < partCount; index = next (index))
        elements |= std::uint64_t { 1 } << index;
    return elements;
}
