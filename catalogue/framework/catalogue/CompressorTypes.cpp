/*
 * Defines seven compressor types and the twelve rows that use them along with standard effect
 * types. Rows pick a type by its place in the type list, not by row index. Both builders keep
 * their results in function-local statics, so repeated calls return views of the same data.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Compressor with peak, RMS and opto detection.
namespace Halden::T4M::catalogue
{
namespace compressor
{
namespace
{
struct Types
{
    qdParameterTypeString mode { "Peak|RMS|Opto", -1 };
    qdParameterTypeFloat threshold { "%.1f", "dB", -40.0f, 0.0f };
    // Times are in seconds, so the range is 10 microseconds to 100 milliseconds; release below
    // spans 10 milliseconds to 10 seconds.
    qdParameterTypeExp attack { 0.00001f, 0.1f, "s", nullptr };
    qdParameterTypeExp release { 0.01f, 10.0f, "s", nullptr };
    qdParameterTypeCutBoost sensitivity { "%+.1f", "dB", -12.0f, 12.0f };
    qdParameterTypeCutBoost output { "%+.1f", "dB", -20.0f, 20.0f };
    Compressor::qdParameterTypeCompressorRatio ratio { "%.1f:1", nullptr, 1.0f, 100.0f };

    // Ratio is number 7 although it fills row 3, and sensitivity, number 5, serves both rows 6 and
    // 7. Reordering this list would silently give rows another type.
    const qdParameterType* const list[7] { &mode, &threshold, &attack, &release, &sensitivity, &output, &ratio };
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
        row (0, "Mode", "Mode", 0.0f, own (1), 2),        row (1, "Knee", "Knee", 0.5f, E (4)),
        row (2, "Threshold", "Threshold", 0.5f, own (2)), row (3, "Ratio", "Ratio", 0.505f, own (7)),
        row (4, "Attack", "Attack", 0.5f, own (3)),       row (5, "Release", "Release", 0.5f, own (4)),
        row (6, "LowSens", "Low Sens", 0.5f, own (5)),    row (7, "HighSens", "High Sens", 0.5f, own (5)),
        row (8, "Output", "Output", 0.5f, own (6)),       row (9, "Punch", "Punch", 0.5f, E (3)),
        row (10, "Adapt", "Adapt", 0.0f, E (3)),          row (11, "AdaptRate", "Adapt Rate", 0.33f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace compressor

constinit const SourceGroup compressorGroup { 36, "Compressor", &compressor::types, &compressor::tables };
} // namespace Halden::T4M::catalogue
