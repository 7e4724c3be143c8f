#pragma once

#include <array>
#include <memory>

class MorrowElement;
class PartWalk;

// Which parameter writes change the engine's structure and so belong to the one structure writer: those that
// create an effect, load, release or extract content, or re-cook a part's kind-specific ids, directly or
// through the knobs and assignables that re-apply other parameters. Read-only over the parts.
class StructuralWriteRules
{
public:
    static constexpr int partCount = 64;

    StructuralWriteRules (const std::array<std::unique_ptr<MorrowElement>, partCount>& engineParts,
                          const PartWalk& walk) noexcept
        : parts (engineParts), partWalk (walk)
    {
    }

    // Whether writing id of part (0: a global parameter) is structural.
    bool isStructural (int part, int id) const noexcept;
    // Whether writing value to the folded id of part may change a part's kind (the element type itself, or
    // knobs, depths, destinations and assignables whose destinations include it).
    bool mayChangeKind (int part, int id, float value) const noexcept;

private:
    const MorrowElement& element (int index) const noexcept { return *parts[static_cast<std::size_t> (index)]; }
    bool partWriteIsStructural (int index, int id, int depth) const noexcept;
    static int redirectOf (int index) noexcept;

    const std::array<std::unique_ptr<MorrowElement>, partCount>& parts;
    const PartWalk& partWalk;
};
