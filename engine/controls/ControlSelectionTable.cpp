/*
 * Maps a variant and a code to a short ordered list of part numbers held in constant tables. Each
 * variant is a column of sixteen selections, and an array of pointers puts the columns in variant
 * order, so a lookup is a range check and two index steps. Order and repeats within a list matter
 * to the rows built from it.
 */
#include "engine/controls/ControlSelectionTable.h"

#include <array>
#include <cstddef>

namespace
{
struct Selection
{
    // Zero means the code picks nothing; entries that a column does not spell out keep this value.
    int count = 0;
    std::array<int, 6> parts {};
};

constexpr int variantCount = 8;
constexpr int codeCount = 16; // codes 1-15; entry 0 stays empty

using VariantColumn = std::array<Selection, codeCount>;

constexpr VariantColumn variant0 { {
    {},
    { 3, { 1, 11, 21 } },
    { 1, { 1 } },
    { 1, { 11 } },
    { 1, { 21 } },
    { 2, { 1, 11 } },
    { 2, { 1, 21 } },
    { 2, { 11, 21 } },
} };

constexpr VariantColumn variant1 { {
    {},
    { 3, { 4, 14, 24 } },
    { 1, { 4 } },
    { 1, { 14 } },
    { 1, { 24 } },
    { 2, { 4, 14 } },
    { 2, { 4, 24 } },
    { 2, { 14, 24 } },
    { 1, { 54 } },
    { 4, { 4, 14, 24, 54 } },
    { 2, { 4, 54 } },
    { 2, { 14, 54 } },
    { 2, { 24, 54 } },
    { 3, { 4, 14, 54 } },
    { 3, { 4, 24, 54 } },
    { 3, { 14, 24, 54 } },
} };

constexpr VariantColumn variant2 { {
    {},
    { 3, { 3, 13, 23 } },
    { 1, { 3 } },
    { 1, { 13 } },
    { 1, { 23 } },
    { 2, { 3, 13 } },
    { 2, { 3, 23 } },
    { 2, { 13, 23 } },
    { 1, { 53 } },
    { 4, { 3, 13, 23, 53 } },
    { 2, { 3, 53 } },
    { 2, { 13, 53 } },
    { 2, { 23, 53 } },
    { 3, { 3, 13, 53 } },
    { 3, { 3, 23, 53 } },
    { 3, { 13, 23, 53 } },
} };

constexpr VariantColumn variant3 { {
    {},
    { 3, { 5, 15, 59 } },
    { 1, { 5 } },
    { 1, { 15 } },
    { 1, { 59 } },
    { 2, { 5, 15 } },
    { 2, { 5, 59 } },
    { 2, { 15, 59 } },
} };

// A crossfade row fades its first part against the others, so codes 4, 5 and 6 hold the same three
// parts with a different one in front.
constexpr VariantColumn variant6 { {
    {},
    { 2, { 1, 11 } },
    { 2, { 1, 21 } },
    { 2, { 11, 21 } },
    { 3, { 1, 11, 21 } },
    { 3, { 21, 1, 11 } },
    { 3, { 11, 1, 21 } },
} };

// Each part is listed twice, so that a row with an alternate parameter can use it for the second
// mention.
constexpr VariantColumn variant7 { {
    {},
    { 6, { 1, 11, 21, 1, 11, 21 } },
    { 2, { 1, 1 } },
    { 2, { 11, 11 } },
    { 2, { 21, 21 } },
    { 4, { 1, 11, 1, 11 } },
    { 4, { 1, 21, 1, 21 } },
    { 4, { 11, 21, 11, 21 } },
} };

// Fills the places of variants 4 and 5, so that no pointer in the array is null.
constexpr VariantColumn noVariant {};

constexpr std::array<const VariantColumn*, variantCount> variants { &variant0,  &variant1,  &variant2, &variant3,
                                                                    &noVariant, &noVariant, &variant6, &variant7 };
} // namespace

std::span<const int> controlSelection (int variant, int code) noexcept
{
    if (variant < 0 || variant >= variantCount || code < 1 || code >= codeCount)
        return {};
    const Selection& s = (*variants[static_cast<std::size_t> (variant)])[static_cast<std::size_t> (code)];
    // The span points into constant data, so it stays valid after the call.
    return { s.parts.data(), static_cast<std::size_t> (s.count) };
}
