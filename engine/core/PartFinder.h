#pragma once

#include "engine/core/PartWalk.h"

#include <array>
#include <atomic>
#include <memory>

class MorrowElement;

// The part search the processor asks for: the parts of a kind (and, for Effect parts, an effect id) in
// the order of the render's walk, as 1-based part numbers, -1 when none. Reads only; a view on the
// engine's parts and walk, made for each use.
class PartFinder
{
public:
    static constexpr int partCount = PartWalk::partCount;

    PartFinder (const std::array<std::unique_ptr<MorrowElement>, partCount>& engineParts, const PartWalk& partWalk,
                const std::atomic<int>& inUse) noexcept
        : parts (engineParts), walk (partWalk), partsInUse (inUse)
    {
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
    const PartWalk& walk;
    const std::atomic<int>& partsInUse;
};
