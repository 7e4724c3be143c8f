/*
 * Supplies the catalogue with one decibel type and a one-row table that refers to it, both built
 * on first use.
 */
#include "dsp/framework/FloatParameterTypes.h"
#include "dsp/framework/catalogue/CatalogueRows.h"
#include "dsp/framework/catalogue/SourceGroups.h"

// One output-level row.
namespace Halden::T4M::catalogue
{
namespace
{
namespace outputLevelSource
{
struct Types
{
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

    // Types count from 1, so own (1) is list[0]; own (0) would be null. The rows are static
    // because the table refers to them.
    static const T4ParameterInfo rows[] { row (0, "Level", "Level", 0.5f, own (1)) };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace outputLevelSource
} // namespace

constinit const SourceGroup outputLevelGroup { 28, "OutputLevel", &outputLevelSource::types, &outputLevelSource::tables };
} // namespace Halden::T4M::catalogue
