/*
 * Describes a noise gate whose key signal can be filtered, using eight rows. Times and filter
 * frequencies use exponential ranges, and Hold and Release share one type. The Range row takes its
 * type from the standard effect set.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Noise gate with a key filter.
namespace Halden::T4M::catalogue
{
namespace noiseGate
{
namespace
{
struct Types
{
    qdParameterTypeFloat threshold { "%.1f", "dB", -60.0f, 0.0f };
    // An exponential range works by ratio, so the lower limit has to stay above 0; here it is 10
    // microseconds.
    qdParameterTypeExp attack { 0.00001f, 1.0f, "s", nullptr };
    qdParameterTypeExp holdRelease { 0.001f, 10.0f, "s", nullptr };
    qdParameterTypeExp lowPass { 20.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp highPass { 20.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeString keyFilter { "Out|In|Listen", -1 };

    const qdParameterType* const list[6] { &threshold, &attack, &holdRelease, &lowPass, &highPass, &keyFilter };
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
        row (0, "Thresh", "Threshold", 0.5f, own (1)), row (1, "Attack", "Attack", 0.0f, own (2)),
        row (2, "Hold", "Hold", 0.5f, own (3)),        row (3, "Release", "Release", 0.25f, own (3)),
        row (4, "Range", "Range", 1.0f, E (4)),        row (5, "Highpass", "Highpass", 0.0f, own (5)),
        row (6, "Lowpass", "Lowpass", 1.0f, own (4)),  row (7, "KeyFilter", "Key Filter", 0.0f, own (6)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace noiseGate

constinit const SourceGroup noiseGateGroup { 52, "NoiseGate", &noiseGate::types, &noiseGate::tables };
} // namespace Halden::T4M::catalogue
