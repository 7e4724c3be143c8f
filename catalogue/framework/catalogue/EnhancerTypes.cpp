/*
 * Lays out the enhancer's seven parameters over four types of its own and one standard type.
 * tables() resolves the type numbers when it is first called, and the group passes both functions
 * to whoever reads the catalogue.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Enhancer (low/high gain, harmonics).
namespace Halden::T4M::catalogue
{
namespace enhancer
{
namespace
{
struct Types
{
    qdParameterTypeExp lowFreq { 40.0f, 640.0f, "Hz", nullptr };
    qdParameterTypeExp highFreq { 1000.0f, 10000.0f, "Hz", nullptr };
    // HighGain and Harmonics use this type as well as LowGain, so its 0 to 12 dB range governs
    // three rows.
    qdParameterTypeFloat lowGain { "%.1f", "dB", 0.0f, 12.0f };
    qdParameterTypeString harmPhase { "+|-", -1 };

    const qdParameterType* const list[4] { &lowFreq, &highFreq, &lowGain, &harmPhase };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // The three gains start at 0 dB, so no boost is set by default. Output takes the standard
    // attenuation, which ends at 0 dB, and its default of 1.0 is that upper end.
    static const T4ParameterInfo rows[] {
        row (0, "LowGain", "Low Gain", 0.0f, own (3)),    row (1, "LowFreq", "Low Freq", 0.5f, own (1)),
        row (2, "HighGain", "High Gain", 0.0f, own (3)),  row (3, "HighFreq", "High Freq", 0.5f, own (2)),
        row (4, "Harmonics", "Harmonics", 0.0f, own (3)), row (5, "HarmPhase", "Harm. Phase", 0.0f, own (4)),
        row (6, "Output", "Output", 1.0f, E (6)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace enhancer

constinit const SourceGroup enhancerGroup { 46, "Enhancer", &enhancer::types, &enhancer::tables };
} // namespace Halden::T4M::catalogue
