/*
 * Gives an equaliser's nine parameters their ranges, units and defaults. The bands share one gain
 * type but have a frequency type each, and the mid range of 40 to 16000 Hz overlaps both its
 * neighbours. tables() ties types to rows by number, so the order of list matters and the order of
 * the rows is free to differ from it.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Three-band equaliser.
namespace Halden::T4M::catalogue
{
namespace threeBandEQ
{
namespace
{
struct Types
{
    ThreeBandEQ::qdParameterTypeQ midQ { "%.2f", nullptr, 0.5f, 10.0f };
    // Serves the low, mid and high gain rows as own (2), so a new range changes all three. It is
    // symmetrical about 0 dB, and those rows default to 0.5.
    qdParameterTypeCutBoost lowGain { "%+.1f", "dB", -15.0f, 15.0f };
    qdParameterTypeExp lowFreq { 20.0f, 1000.0f, "Hz", nullptr };
    qdParameterTypeExp midFreq { 40.0f, 16000.0f, "Hz", nullptr };
    qdParameterTypeExp highFreq { 2000.0f, 20000.0f, "Hz", nullptr };

    const qdParameterType* const list[5] { &midQ, &lowGain, &lowFreq, &midFreq, &highFreq };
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
        row (0, "LowGain", "Low Gain", 0.5f, own (2)),   row (1, "LowFreq", "Low Freq", 0.5f, own (3)),
        row (2, "MidGain", "Mid Gain", 0.5f, own (2)),   row (3, "MidFreq", "Mid Freq", 0.5f, own (4)),
        row (4, "MidQ", "Mid Q", 0.5f, own (1)),         row (5, "HighGain", "High Gain", 0.5f, own (2)),
        row (6, "HighFreq", "High Freq", 0.5f, own (5)), row (7, "Output", "Output", 0.5f, E (8)),
        row (8, "MonoMode", "MonoMode", 0.0f, E (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace threeBandEQ

constinit const SourceGroup threeBandEQGroup { 80, "ThreeBandEQ", &threeBandEQ::types, &threeBandEQ::tables };
} // namespace Halden::T4M::catalogue
