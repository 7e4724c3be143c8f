/*
 * Describes a single pitch shift parameter with its own value type, so the standard effect types
 * are not needed here.
 */
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Pitch shift (one row).
namespace Halden::T4M::catalogue
{
namespace pitchShift
{
namespace
{
struct Types
{
    qdParameterTypeFloat shift { "%+.2f", "semi", -12.0f, 12.0f };

    const qdParameterType* const list[1] { &shift };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // The range is symmetric, so on a linear scale 0.5 means no shift: -12 + 0.5 x 24 = 0
    // semitones.
    static const T4ParameterInfo rows[] {
        row (0, "Shift", "Shift", 0.5f, own (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace pitchShift

constinit const SourceGroup pitchShiftGroup { 91, "PitchShift", &pitchShift::types, &pitchShift::tables };
} // namespace Halden::T4M::catalogue
