#pragma once

#include "engine/ProgramType.h"

// Part numbers (1-based) that the part records of a patch image fill when the image's program type has
// the special layout (types 7 and 16), in record order.
namespace patch_layouts
{
constexpr int type7Count = 35;
constexpr int type16Count = 37;
extern const int type7Parts[type7Count];
extern const int type16Parts[type16Count];

// True for the program types with the special layout.
constexpr bool isSpecialLayout (int type) noexcept
{
    return type == program_type::layeredWithSends || type == program_type::layered;
}

// Records an image of the layout type may hold: 35 (type 7), 37 (type 16), else 64.
constexpr int recordLimit (int type) noexcept
{
    return type == program_type::layeredWithSends ? type7Count : type == program_type::layered ? type16Count : 64;
}

// The part number of record j (0-based), or 0 when j is outside the layout.
int partNumberOfRecord (int type, int record) noexcept;
} // namespace patch_layouts
