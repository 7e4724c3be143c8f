/*
 * Describes a filter with a saturation stage through seven parameters. Six of them each have a
 * type of their own here, in the same order as the rows, and the output gain takes a shared effect
 * type. tables() fetches both lists before it fills the rows, which then persist for later calls.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Filter with DCF/VCF models and saturation.
namespace Halden::T4M::catalogue
{
namespace vintageFilter
{
namespace
{
struct Types
{
    qdParameterTypeString filterType { "DCF|VCF", -1 };
    // The literals join into one string of 23 labels; the bar that ends the first piece keeps
    // BR2_LP1 and BR2_LP2 apart.
    qdParameterTypeString filterAlgorithm { "LP4|LP3|LP2|LP1|BP2|BP4|HP2_LP1|HP3_LP1|HP4|HP3|HP2|HP1|BR2|BR4|BR2_LP1|"
                                            "BR2_LP2|HP1_BR2|BP2_BR2|HP1_LP2|HP1_LP3|AP3|AP3_LP1|HP1_AP3",
                                            -1 };
    qdParameterTypeString distortionMode { "Resample|Bit Crush|Rectify|Hard Clip|Distort|Overdrive", -1 };
    qdParameterTypeFloat distortionGain { "%.1f", "dB", 0.0f, 12.0f };
    qdParameterTypeExp cutoffFrequency { 55.0f, 20000.0f, "Hz", nullptr };
    // The lower bound is about 1 / sqrt (2), the Q at which a second-order low-pass has no
    // resonant peak.
    qdParameterTypeExp resonanceFactor { 0.707f, 20.0f, "", "%.1f" };

    const qdParameterType* const list[6] { &filterType,     &filterAlgorithm, &distortionMode,
                                           &distortionGain, &cutoffFrequency, &resonanceFactor };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Names and labels cross over here: FilterType is labelled Filter Mode, while FilterAlgorithm
    // is labelled Filter Type. The three rows that choose from label lists pass an extra 2, which
    // the numeric rows leave out.
    static const T4ParameterInfo rows[] {
        row (0, "FilterType", "Filter Mode", 0.0f, own (1), 2),
        row (1, "FilterAlgorithm", "Filter Type", 0.0f, own (2), 2),
        row (2, "DistortionMode", "Saturation Type", 1.0f, own (3), 2),
        row (3, "DistortionGain", "Saturation Drive", 0.0f, own (4)),
        row (4, "CutoffFrequency", "Cutoff Frequency", 1.0f, own (5)),
        row (5, "ResonanceFactor", "Resonance", 0.1f, own (6)),
        row (6, "OutputGain", "Output Gain", 1.0f, E (6)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace vintageFilter

constinit const SourceGroup vintageFilterGroup { 67, "VintageFilter", &vintageFilter::types, &vintageFilter::tables };
} // namespace Halden::T4M::catalogue
