#pragma once

#include "engine/ProgramType.h"

#include <atomic>

// The program type the patch plays and the part layout it implies, as words every side reads: the parts in
// use, the program type (the owner's override in place of "use override"), the owner's override (-1: none)
// and the layout type (the program type of the two special layouts, else 0). Written by the structure writer
// (the override by the owner).
struct ProgramLayout
{
    std::atomic<int> partsInUse { 52 }, type { 0 }, overrideType { -1 }, layout { 0 };

    // Takes the program-type parameter's value: the layout, the parts in use and the type it sets. Returns
    // the type it replaced.
    int select (float value) noexcept
    {
        int chosen = static_cast<int> (20.9f * value);
        const bool special = chosen == program_type::layeredWithSends || chosen == program_type::layered;
        layout.store (special ? chosen : 0, std::memory_order_relaxed);
        partsInUse.store (chosen == program_type::layered ? 50 : 52, std::memory_order_relaxed);
        if (chosen == program_type::useOverride)
            chosen = overrideType.load (std::memory_order_relaxed);
        return type.exchange (chosen, std::memory_order_relaxed);
    }
};
