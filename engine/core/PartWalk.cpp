#include "engine/core/PartWalk.h"

#include "engine/parts/MorrowElement.h"

#include <algorithm>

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

bool PartWalk::matches (int index, int kind, int effectId, bool includeMuted, bool checkEffect) const
{
    const MorrowElement& e = *parts[static_cast<std::size_t> (index)];
    if (e.kind() != kind)
        return false;
    if (! includeMuted && e.settings().get (PartInt::muted) != 0)
        return false;
    if (checkEffect && kind == MorrowElement::effectKind)
        return e.insertEffect() != nullptr && e.effectId() == effectId;
    return true;
}

int PartWalk::find (int kind, int effectId, bool includeMuted, bool last) const
{
    int found = -1;
    const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
    for (int i = 0; i < end && i < partCount; i = next (i))
        if (matches (i, kind, effectId, includeMuted, true))
        {
            found = i + 1;
            if (! last)
                break;
        }
    return found;
}

int PartWalk::findFromEnd (int kind, int n, bool includeMuted) const
{
    int matching[partCount] = {};
    int count = 0;
    const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
    for (int i = 0; i < end && i < partCount; i = next (i))
        if (matches (i, kind, 0, includeMuted, false))
            matching[count++] = i + 1;
    return n >= 0 && n < count ? matching[count - 1 - n] : -1;
}
