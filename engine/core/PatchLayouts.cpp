/*
 * Maps a patch image's part records to 1-based part numbers: the two special layouts go through
 * their tables, other types map in sequence.
 */
#include "engine/core/PatchLayouts.h"
#include "engine/ProgramType.h"

namespace patch_layouts
{
const int type7Parts[type7Count] = { 1,  2,  3,  4,  5,  6,  11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 40,
                                     41, 42, 43, 44, 45, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64 };
const int type16Parts[type16Count] = { 1,  2,  3,  4,  5,  6,  11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 40, 41,
                                       42, 43, 44, 45, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64 };

int partNumberOfRecord (int type, int record) noexcept
{
    // The limit depends on the type, so it also keeps the table reads below in bounds. Record 23
    // is part 53 in the first table, 51 in the second.
    if (record < 0 || record >= recordLimit (type))
        return 0;
    if (type == program_type::layeredWithSends)
        return type7Parts[record];
    if (type == program_type::layered)
        return type16Parts[record];
    return record + 1;
}
} // namespace patch_layouts
