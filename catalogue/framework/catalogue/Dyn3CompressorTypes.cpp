/*
 * Gives the compressor's seven parameters their ranges, units and defaults. The types are listed
 * in a different order from the rows, so the numbers in tables() are the link between the two and
 * not the row index. No standard effect types are involved, even for the percentages.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Compressor of the Dyn3 model.
namespace Halden::T4M::catalogue
{
namespace dyn3Compressor
{
namespace
{
struct Types
{
    Dyn3Compressor::qdParameterTypeRatioDyn3 ratio { "%.1f:1", nullptr, 1.0f, 100.0f };
    qdParameterTypeFloat threshold { "%.1f", "dB", -60.0f, 0.0f };
    qdParameterTypeFloat output { "%.1f", "dB", 0.0f, 30.0f };
    qdParameterTypeExp attack { 0.0001f, 0.3f, "s", nullptr };
    qdParameterTypeExp release { 0.01f, 4.0f, "s", nullptr };
    qdParameterTypePercent percent { "%.0f", "%", 0.0f, 100.0f };

    // Counting from 1, ratio is type 1 although Ratio is row 1 after Threshold at row 0, which
    // uses type 2. The last entry, percent, is shared by Knee and Mix, so a change to its range or
    // format affects both.
    const qdParameterType* const list[6] { &ratio, &threshold, &output, &attack, &release, &percent };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "Threshold", "Threshold", 0.8f, own (2)),
        row (1, "Ratio", "Ratio", 0.75f, own (1)),
        row (2, "Knee", "Knee", 0.5f, own (6)),
        row (3, "Attack", "Attack", 0.5f, own (4)),
        row (4, "Release", "Release", 0.5f, own (5)),
        row (5, "Output", "Output", 0.5f, own (3)),
        row (6, "Mix", "Mix", 1.0f, own (6)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace dyn3Compressor

constinit const SourceGroup dyn3CompressorGroup { 43, "Dyn3Compressor", &dyn3Compressor::types, &dyn3Compressor::tables };
} // namespace Halden::T4M::catalogue
