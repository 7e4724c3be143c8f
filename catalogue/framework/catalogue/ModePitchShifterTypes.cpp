/*
 * Defines the mode choice and shift range of a pitch shifter, then ties them to three parameter
 * rows. Mix borrows its type from the standard effect set instead of defining another.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Pitch shifter with source modes.
namespace Halden::T4M::catalogue
{
namespace modePitchShifter
{
namespace
{
struct Types
{
    qdParameterTypeString mode { "Vocal|Bass|Beats|Chords|Textures", -1 };
    qdParameterTypeFloat shift { "%.1f", nullptr, -24.0f, 24.0f };

    // Order matters: the rows find these by position, starting at 1.
    const qdParameterType* const list[2] { &mode, &shift };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        // Row numbers and type numbers are independent: row 0 uses own (2), the shift range. Its
        // default is a position from 0 to 1, so 0.5 is the middle of -24 to 24, no shift.
        row (0, "Shift", "Shift", 0.5f, own (2)),
        row (1, "Mode", "Mode", 0.0f, own (1)),
        row (2, "Mix", "Mix", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace modePitchShifter

constinit const SourceGroup modePitchShifterGroup { 92, "ModePitchShifter", &modePitchShifter::types,
                                                    &modePitchShifter::tables };
} // namespace Halden::T4M::catalogue
