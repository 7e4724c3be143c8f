/*
 * Supplies the diode clipper's types and its single table of eight rows, both through the source
 * group and through two direct accessors. Both routes end at the same static objects, so the types
 * seen by either kind of caller are the same instances.
 */
#include "catalogue/framework/catalogue/DiodeClipTypes.h"

#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

namespace Halden::T4M::catalogue
{
const DiodeClipTypes& diodeClipTypes()
{
    static const DiodeClipTypes types;
    return types;
}

namespace diodeClip
{
namespace
{
TypeList types()
{
    return diodeClipTypes().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "InHP", "Input HP", 0.5f, own (1)),
        row (1, "EnvRate", "Env Speed", 0.5f, E (3)),
        row (2, "OutHP", "Output HP", 0.33333f, own (2)),
        row (3, "OutLP", "Output LP", 0.4545f, own (3)),
        row (4, "Wide", "Wide", 0.0f, E (1)),
        row (5, "Solo", "Solo", 0.0f, E (1)),
        row (6, "Oversampling", "Oversampling", 1.0f, E (1)),
        row (7, "Level", "Level", 0.5f, own (4)),
    };
    // diodeClipTable() hands out a bare row pointer without a length, so the constant has to match
    // the array. Adding a row without raising it stops the build.
    static_assert (std::size (rows) == diodeClipRowCount);
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace diodeClip

const T4ParameterInfo* diodeClipTable()
{
    return diodeClip::tables()[0].rows;
}

constinit const SourceGroup diodeClipGroup { 2, "DiodeClip", &diodeClip::types, &diodeClip::tables };
} // namespace Halden::T4M::catalogue
