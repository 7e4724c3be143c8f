#include "content/generator/EngineDefaults.h"

#include <cstddef>
#include <initializer_list>

namespace
{
struct DefaultGroup
{
    float value;
    std::initializer_list<int> ids;
};

// Global parameters whose default is not 0; 172-251 (the arpeggiator steps) are 0.5 as well.
const DefaultGroup globalGroups[] = {
    { 0.5f, { 1, 14, 15, 24, 28, 55, 56, 57, 58, 60, 78, 82, 83, 103, 105, 107, 109, 148, 153, 154 } },
    { 0.4f, { 3 } },
    { 0.8f, { 23 } },
    { 0.415f, { 29 } },
    { 1.0f, { 30, 50, 53, 77, 81, 91, 140, 151 } },
    { 0.7071f, { 59 } },
    { 0.05f, { 61 } },
    { 0.70711f, { 63, 64, 65, 66 } },
    { 0.18f, { 70 } },
    { 0.15f, { 73, 74 } },
    { 0.16f, { 85, 126, 127, 128, 129, 130, 131, 132 } },
    { 0.67f, { 87 } },
    { 0.28f, { 89 } },
    { 0.55f, { 133, 135 } },
    { 0.65f, { 134 } },
};

// Part parameters whose value in a new part is not 0 (the modulation slots' Param and Depth words are 0.5
// too). Ids 121 and 122 start at 0 but are rewritten to 0.5 when a new part applies ids 119 and 120.
const DefaultGroup partGroups[] = {
    { 1.0f, { 0, 2, 3, 19, 27, 29, 34, 50, 53, 58, 75, 83, 84, 93, 106, 128, 138, 147, 149 } },
    { 0.67f, { 4, 5 } },
    { 0.25f, { 78, 92, 113 } },
    { 0.16f, { 85, 103 } },
    { 0.12f, { 104 } },
    { 0.75f, { 87 } },
    { 0.1f, { 130 } },
    { 0.875f, { 132 } },
    { 0.5f, { 7,   9,   11,  13,  14,  15,  25,  26,  33,  61,  62,  65,  68,  70,  71,  72,  73,  79,
              80,  81,  82,  86,  89,  91,  94,  95,  96,  97,  99,  100, 105, 107, 108, 110, 112, 114,
              115, 117, 118, 119, 120, 127, 129, 133, 134, 135, 137, 139, 140, 141, 143, 144, 121, 122 } },
};

constexpr int modulationSlots = 10;

template <std::size_t count>
std::array<float, 256> fill (const DefaultGroup (&groups)[count])
{
    std::array<float, 256> values {};
    for (const auto& group : groups)
        for (const int id : group.ids)
            values[static_cast<std::size_t> (id)] = group.value;
    return values;
}
} // namespace

const std::array<float, 256>& engineGlobalDefaults()
{
    static const auto values = []
    {
        auto v = fill (globalGroups);
        for (int id = 172; id <= 251; ++id)
            v[static_cast<std::size_t> (id)] = 0.5f;
        return v;
    }();
    return values;
}

const std::array<float, 256>& enginePartDefaults()
{
    static const auto values = []
    {
        auto v = fill (partGroups);
        for (int s = 0; s < modulationSlots; ++s)
        {
            v[static_cast<std::size_t> (174 + 5 * s)] = 0.5f;
            v[static_cast<std::size_t> (176 + 5 * s)] = 0.5f;
        }
        return v;
    }();
    return values;
}
