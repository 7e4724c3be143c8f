/*
 * Describes a single output-level parameter, with tables() pointing its one row at the type that
 * types() provides.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// One output-level row.
namespace Halden::T4M::catalogue
{
namespace outputLevel
{
namespace
{
struct Types
{
    // The range is lopsided around 0 dB, from -100 to +12, so the row's default of 0.5 must not be
    // read as unity gain by assuming a linear scale.
    qdParameterTypedB level { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };

    const qdParameterType* const list[1] { &level };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] { row (0, "Level", "Level", 0.5f, own (1)) };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace outputLevel

constinit const SourceGroup outputLevelGroup { 28, "OutputLevel", &outputLevel::types, &outputLevel::tables };
} // namespace Halden::T4M::catalogue
