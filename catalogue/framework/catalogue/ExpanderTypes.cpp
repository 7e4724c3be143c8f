/*
 * Describes six expander parameters by pairing table rows with numbered types. The group at the
 * end exposes two functions: types() hands out the type list, and tables() calls it and picks
 * types from it by number, counting from 1.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Downward expander.
namespace Halden::T4M::catalogue
{
namespace expander
{
namespace
{
struct Types
{
    qdParameterTypeFloat threshold { "%.1f", "dB", -40.0f, 0.0f };
    // Attack runs from 10 microseconds to 100 milliseconds.
    qdParameterTypeExp attack { 0.00001f, 0.1f, "s", nullptr };
    qdParameterTypeExp release { 0.01f, 10.0f, "s", nullptr };
    qdParameterTypeFloat range { "%.1f", "dB", 0.0f, 40.0f };
    qdParameterTypeCutBoost output { "%+.1f", "dB", -20.0f, 20.0f };
    Expander::qdParameterTypeExpanderRatio ratio { "1:%.1f", nullptr, 1.0f, 100.0f };

    // Position here is the number used by own(): ratio is sixth, so the Ratio row, index 1, asks
    // for own (6). Reordering this list silently gives rows other types.
    const qdParameterType* const list[6] { &threshold, &attack, &release, &range, &output, &ratio };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "Threshold", "Threshold", 0.5f, own (1)), row (1, "Ratio", "Ratio", 0.505f, own (6)),
        row (2, "Range", "Range", 0.5f, own (4)),         row (3, "Attack", "Attack", 0.25f, own (2)),
        row (4, "Release", "Release", 0.25f, own (3)),    row (5, "Output", "Output", 0.5f, own (5)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace expander

constinit const SourceGroup expanderGroup { 47, "Expander", &expander::types, &expander::tables };
} // namespace Halden::T4M::catalogue
