/*
 * Describes an equaliser whose three band switches share one type, while its gains, frequency
 * offset and output come from the standard effect types. tables() fetches both lists, fills its
 * static rows on the first call and returns the same table afterwards.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Three-band kill equaliser.
namespace Halden::T4M::catalogue
{
namespace killEQ
{
namespace
{
struct Types
{
    // Serves the Low, Mid and High rows alike. Their default of 0.0 is the start of the list,
    // "Thru".
    qdParameterTypeString low { "Thru|Kill", -1 };
    // On an exponential scale the 0.5 defaults give 200 Hz here and 2000 Hz for highFreq. The two
    // ranges overlap from 500 to 800 Hz, so nothing in them keeps the low frequency below the high
    // one.
    qdParameterTypeExp lowFreq { 50.0f, 800.0f, "Hz", nullptr };
    qdParameterTypeExp highFreq { 500.0f, 8000.0f, "Hz", nullptr };

    const qdParameterType* const list[3] { &low, &lowFreq, &highFreq };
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
        row (0, "Low", "Low", 0.0f, own (1)),
        row (1, "Mid", "Mid", 0.0f, own (1)),
        row (2, "High", "High", 0.0f, own (1)),
        row (3, "LowGain", "Low Gain", 0.5f, E (7)),
        row (4, "LowFreq", "Low Freq", 0.5f, own (2)),
        row (5, "MidGain", "Mid Gain", 0.5f, E (7)),
        row (6, "HighFreq", "High Freq", 0.5f, own (3)),
        row (7, "HighGain", "High Gain", 0.5f, E (7)),
        row (8, "FreqOffset", "Freq Offset", 0.5f, E (4)),
        row (9, "Output", "Output", 0.5001f, E (8)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace killEQ

constinit const SourceGroup killEQGroup { 55, "KillEQ", &killEQ::types, &killEQ::tables };
} // namespace Halden::T4M::catalogue
