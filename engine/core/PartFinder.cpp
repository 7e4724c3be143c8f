/*
 * Searches the engine's parts for those of a kind by following the render's walk up to the parts
 * in use. Both searches test each visited index with one shared predicate and turn the 0-based
 * index into a 1-based part number.
 */
#include "engine/core/PartFinder.h"

#include "engine/parts/MorrowElement.h"

#include <algorithm>

bool PartFinder::matches (int index, int kind, int effectId, bool includeMuted, bool checkEffect) const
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

int PartFinder::find (int kind, int effectId, bool includeMuted, bool last) const
{
    int found = -1;
    const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
    for (int i = 0; i < end && i < partCount; i = walk.next (i))
        if (matches (i, kind, effectId, includeMuted, true))
        {
            found = i + 1;
            if (! last)
                break;
        }
    return found;
}

int PartFinder::findFromEnd (int kind, int n, bool includeMuted) const
{
    int matching[partCount] = {};
    int count = 0;
    const int end = std::min (partsInUse.load (std::memory_order_relaxed), partCount);
    for (int i = 0; i < end && i < partCount; i = walk.next (i))
        if (matches (i, kind, 0, includeMuted, false))
            matching[count++] = i + 1;
    // With matches at indexes 2, 5 and 7 the list holds 3, 6, 8: n = 0 gives 8, n = 2 gives 3, and
    // n = 3 or a negative n gives -1.
    return n >= 0 && n < count ? matching[count - 1 - n] : -1;
}
