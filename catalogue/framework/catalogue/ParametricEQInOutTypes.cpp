/*
 * Describes a six-band equaliser as 25 rows: low cut, four gain bands, high cut and an output
 * gain. Its types are all local, and several serve more than one band, so a change made for one
 * band can reach another. tables() picks them by 1-based position in list.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Six-band parametric equaliser (switches "Out|In").
namespace Halden::T4M::catalogue
{
namespace parametricEQInOut
{
namespace
{
struct Types
{
    // Shared by the six band switches, not just the low cut.
    qdParameterTypeString lowCutIn { "Out|In", -1 };
    qdParameterTypeString lowCutType { "6 dB|12 dB|18 dB|24 dB", -1 };
    qdParameterTypeString lowType { "Shelf|Bell", -1 };
    // The three gain types differ in width: ±20 dB for the output, ±12 for the low and high bands,
    // ±18 for the two mid bands. Each is centred on 0 dB, so a default of 0.5 is flat.
    qdParameterTypeCutBoost gain { "%+.1f", "dB", -20.0f, 20.0f };
    qdParameterTypeCutBoost lowGain { "%+.1f", "dB", -12.0f, 12.0f };
    qdParameterTypeCutBoost lowMidGain { "%+.1f", "dB", -18.0f, 18.0f };
    qdParameterTypeExp lowCutFreq { 20.0f, 8000.0f, "Hz", nullptr };
    qdParameterTypeExp lowFreq { 20.0f, 1000.0f, "Hz", nullptr };
    qdParameterTypeExp lowMidFreq { 40.0f, 8000.0f, "Hz", nullptr };
    qdParameterTypeExp highMidFreq { 120.0f, 16000.0f, "Hz", nullptr };
    qdParameterTypeExp highFreq { 1200.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp highCutFreq { 120.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp lowQ { 0.4f, 2.0f, nullptr, "%.2f" };
    qdParameterTypeExp lowMidQ { 0.4f, 10.0f, nullptr, "%.2f" };

    // The rows use the positions in this list as bare numbers, for example own (13) for lowQ.
    // Append new types at the end, or renumber the rows as well.
    const qdParameterType* const list[14] { &lowCutIn,   &lowCutType,  &lowType, &gain,       &lowGain,
                                            &lowMidGain, &lowCutFreq,  &lowFreq, &lowMidFreq, &highMidFreq,
                                            &highFreq,   &highCutFreq, &lowQ,    &lowMidQ };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        // Low cut rests at the bottom of its range, 20 Hz, and high cut at the top, 20000 Hz, with
        // both switched out.
        row (0, "LowCutFreq", "Low Cut Freq", 0.0f, own (7)),
        row (1, "LowCutType", "Low Cut Type", 0.4f, own (2)),
        row (2, "LowCutIn", "Low Cut", 0.0f, own (1)),
        row (3, "LowFreq", "Low Freq", 0.4114f, own (8)),
        row (4, "LowGain", "Low Gain", 0.5f, own (5)),
        row (5, "LowQ", "Low Q", 0.57f, own (13)),
        row (6, "LowType", "Low Type", 0.0f, own (3)),
        row (7, "LowIn", "Low", 1.0f, own (1)),
        row (8, "LowMidFreq", "Low Mid Freq", 0.3038f, own (9)),
        row (9, "LowMidGain", "Low Mid Gain", 0.5f, own (6)),
        row (10, "LowMidQ", "Low Mid Q", 0.2839f, own (14)),
        row (11, "LowMidIn", "Low Mid", 1.0f, own (1)),
        row (12, "HighMidFreq", "High Mid Freq", 0.575f, own (10)),
        row (13, "HighMidGain", "High Mid Gain", 0.5f, own (6)),
        row (14, "HighMidQ", "High Mid Q", 0.2839f, own (14)),
        row (15, "HighMidIn", "High Mid", 1.0f, own (1)),
        row (16, "HighFreq", "High Freq", 0.5721f, own (11)),
        row (17, "HighGain", "High Gain", 0.5f, own (5)),
        row (18, "HighQ", "High Q", 0.57f, own (13)),
        row (19, "HighType", "High Type", 0.0f, own (3)),
        row (20, "HighIn", "High", 1.0f, own (1)),
        row (21, "HighCutFreq", "High Cut Freq", 1.0f, own (12)),
        row (22, "HighCutType", "High Cut Type", 0.4f, own (2)),
        row (23, "HighCutIn", "High Cut", 0.0f, own (1)),
        row (24, "Gain", "Output", 0.5f, own (4)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace parametricEQInOut

constinit const SourceGroup parametricEQInOutGroup { 76, "ParametricEQInOut", &parametricEQInOut::types,
                                                     &parametricEQInOut::tables };
} // namespace Halden::T4M::catalogue
