/*
 * Describes four frequency-shifter parameters, two typed here and two by the standard effect list.
 * tables() combines both lists when first called and returns that same table from then on.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Frequency shifter.
namespace Halden::T4M::catalogue
{
namespace frequencyShifter
{
namespace
{
struct Types
{
    qdParameterTypeString mode { "Up|Down|Up & Down|Stereo", -1 };
    // Spans six decades, from 0.01 Hz to 10 kHz.
    qdParameterTypeExp freq { 0.01f, 10000.0f, "Hz", nullptr };

    const qdParameterType* const list[2] { &mode, &freq };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    // Feedback and Mix share E (3) and differ in their starting position, 0.0 and 1.0.
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "Mode", "Mode", 0.0f, own (1)),
        row (1, "Freq", "Freq", 0.25f, own (2)),
        row (2, "Feedback", "Feedback", 0.0f, E (3)),
        row (3, "Mix", "Mix", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace frequencyShifter

constinit const SourceGroup frequencyShifterGroup { 90, "FrequencyShifter", &frequencyShifter::types,
                                                    &frequencyShifter::tables };
} // namespace Halden::T4M::catalogue
