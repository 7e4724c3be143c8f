#pragma once

#include "engine/PartParameterId.h"
#include "engine/controls/ControlPartLists.h"

#include <array>
#include <cassert>
#include <span>

// One parameter write a quick-edit control asks of the engine: a part number (0 = global, 1 to 64), an
// unfolded parameter id and the value.
struct ControlWrite
{
    int part = 0;
    int id = 0;
    float value = 0.0f;
};

// The writes of one control move or one table build, in the order the engine is to apply them. The controls
// only read the engine; what they change in it they hand back here, and the engine applies it. A fixed
// capacity, so that a move on the audio thread allocates nothing.
class ControlWrites
{
public:
    // A build writes one setting on at most every part of a part list (or a pair of parts), a move one value
    // per target of a row (at most 24).
    static constexpr int capacity = ControlPartList::capacity + 2;

    void add (int part, int id, float value) noexcept
    {
        assert (count < capacity);
        if (count < capacity)
            entries[static_cast<std::size_t> (count++)] = { part, id, value };
    }
    void add (int part, PartParameterId id, float value) noexcept { add (part, toInt (id), value); }

    std::span<const ControlWrite> all() const noexcept { return { entries.data(), static_cast<std::size_t> (count) }; }
    int size() const noexcept { return count; }

private:
    std::array<ControlWrite, capacity> entries {};
    int count = 0;
};
