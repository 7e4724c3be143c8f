/*
 * Describes fifteen parameters of a windowed filter. The minimum and maximum rows share one type
 * and start at opposite ends, 0.0 and 1.0, so the window opens at its full width in both frequency
 * and level. Local types come from types(), the others from the standard effect list, and tables()
 * merges them into one table on its first call.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// The filter group of frequency and level windows, with dissolve and harmonize.
namespace Halden::T4M::catalogue
{
namespace spectralFilter
{
namespace
{
struct Types
{
    qdParameterTypeExp minFreq { 20.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeFloat minLev { "%.1f", "dB", -100.0f, 0.0f };
    qdParameterTypeFloat gain { "%.1f", "dB", -24.0f, 24.0f };
    qdParameterTypeString unused4 { "Bar|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32|1/32T", -1 };
    // Release and Rate use this type too, so Rate is given in seconds, 0.01 to 10, rather than in
    // hertz.
    qdParameterTypeExp attack { 0.01f, 10.0f, "s", nullptr };

    // unused4 holds the fourth place, which keeps attack at number 5 for the rows that ask for own
    // (5).
    const qdParameterType* const list[5] { &minFreq, &minLev, &gain, &unused4, &attack };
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
        row (0, "MinFreq", "Min Freq", 0.0f, own (1)),
        row (1, "MaxFreq", "Max Freq", 1.0f, own (1)),
        row (2, "MinLev", "Min Level", 0.0f, own (2)),
        row (3, "MaxLev", "Max Level", 1.0f, own (2)),
        row (4, "Attack", "Attack", 0.0f, own (5)),
        row (5, "Release", "Release", 0.0f, own (5)),
        row (6, "Dissolve", "Dissolve", 0.0f, E (3)),
        row (7, "Sync", "Sync", 0.0f, E (1)),
        row (8, "Rate", "Rate", 0.0f, own (5)),
        row (9, "Stereo", "Stereo Delink", 0.0f, E (3)),
        row (10, "StereoLP", "Stereo Delink LP", 0.0f, own (1)),
        row (11, "Mix", "Mix", 1.0f, E (3)),
        row (12, "Gain", "Gain", 0.5f, own (3)),
        row (13, "Harm", "Harmonize", 0.0f, E (3)),
        row (14, "HarmOn", "HarmonizeOn", 0.0f, E (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace spectralFilter

constinit const SourceGroup spectralFilterGroup { 68, "SpectralFilter", &spectralFilter::types, &spectralFilter::tables };
} // namespace Halden::T4M::catalogue
