/*
 * Describes a maximiser whose table draws on its own types alone, with no standard effect types
 * involved. types() provides a list of eight, and tables() refers to them by 1-based number when
 * it first builds its static rows.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Look-ahead maximiser and limiter.
namespace Halden::T4M::catalogue
{
namespace maximizer
{
namespace
{
struct Types
{
    // These are linear ranges in dB: the Threshold default of 0.5 is -20 dB, and the Ceiling
    // default of 0.75 is -5 dB FS.
    qdParameterTypeFloat threshold { "%.1f", "dB", -40.0f, 0.0f };
    qdParameterTypeFloat ceiling { "%.1f", "dB FS", -20.0f, 0.0f };
    qdParameterTypeFloat gain { "%.1f", "dB", -12.0f, 36.0f };
    qdParameterTypeFloat reduction { "%.1f", "dB", -24.0f, 0.0f };
    qdParameterTypeSquared lookAhead { "%.1f", "ms", 0.0f, 20.0f };
    qdParameterTypeExp release { 0.01f, 10.0f, "s", nullptr };
    qdParameterTypeString knee { "Hard|Soft", -1 };
    qdParameterTypeExp lowMono { 10.0f, 1000.0f, "Hz", nullptr };

    // Row index and type number part ways after Ceiling. LookAhead is row 2 but type 5, because
    // gain and reduction hold numbers 3 and 4.
    const qdParameterType* const list[8] { &threshold, &ceiling, &gain, &reduction,
                                           &lookAhead, &release, &knee, &lowMono };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "Threshold", "Threshold", 0.5f, own (1)), row (1, "Ceiling", "Ceiling", 0.75f, own (2)),
        row (2, "LookAhead", "LookAhead", 0.0f, own (5)), row (3, "Release", "Release", 0.5f, own (6)),
        row (4, "Knee", "Knee", 0.0f, own (7), 2),        row (5, "LowMono", "LF Mono", 0.0f, own (8)),
    };
    // Refers to static rows, so the table does not depend on anything local to the call.
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace maximizer

constinit const SourceGroup maximizerGroup { 56, "Maximizer", &maximizer::types, &maximizer::tables };
} // namespace Halden::T4M::catalogue
