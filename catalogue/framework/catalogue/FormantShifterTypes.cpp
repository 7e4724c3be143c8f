/*
 * Describes six formant-shifter parameters with five types. The first five rows take the types in
 * list order, so row n uses number n + 1, and the last row reuses number 5. tables() builds the
 * rows on its first call only.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Formant shifter (relative/absolute, polyphonic, key to formant).
namespace Halden::T4M::catalogue
{
namespace formantShifter
{
namespace
{
struct Types
{
    // The text -Inf accompanies the -100 dB floor, and the Thru row starts at 0.0, the low end.
    qdParameterTypedB thru { "%+.1f", "dB", -100.0f, 0.0f, "-Inf" };
    qdParameterTypeString mode { "Relative|Absolute", -1 };
    qdParameterTypeOnOff poly { "%d", nullptr, 0, 1 };
    qdParameterTypeFloat formant { "%+.2f", nullptr, -12.0f, 12.0f };
    // KeyFormant and Test both use this type, the first starting at the top of the range and the
    // second at the bottom.
    qdParameterTypePercent keyFormant { "%.0f", "%", 0.0f, 100.0f };

    const qdParameterType* const list[5] { &thru, &mode, &poly, &formant, &keyFormant };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "Thru", "Thru", 0.0f, own (1)),
        row (1, "Mode", "Mode", 0.0f, own (2)),
        row (2, "Poly", "Polyphonic", 0.0f, own (3)),
        row (3, "Formant", "Formant", 0.5f, own (4)),
        row (4, "KeyFormant", "Key>Formant", 1.0f, own (5)),
        row (5, "Test", "Test", 0.0f, own (5)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace formantShifter

constinit const SourceGroup formantShifterGroup { 20, "FormantShifter", &formantShifter::types, &formantShifter::tables };
} // namespace Halden::T4M::catalogue
