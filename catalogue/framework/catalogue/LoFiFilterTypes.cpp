/*
 * Describes a drive effect with a resonant filter, noise and an envelope. Three exponential types
 * are defined here, and the remaining rows use the standard effect types. tables() looks both sets
 * up by 1-based number and keeps the finished rows in static storage.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Resonant drive with noise, pops and an envelope.
namespace Halden::T4M::catalogue
{
namespace loFiFilter
{
namespace
{
struct Types
{
    // On an exponential scale the Freq default of 0.5 is 500 Hz, the point where both ends are a
    // factor of 10 away.
    qdParameterTypeExp frequency { 50.0f, 5000.0f, "Hz", nullptr };
    qdParameterTypeExp tone { 3500.0f, 14000.0f, "Hz", nullptr };
    // Shared by Hold and Release, which differ in their defaults: on an exponential scale 0.334 is
    // about 0.1 s and 0.667 about 1 s.
    qdParameterTypeExp time { 0.01f, 10.0f, "s", nullptr };

    const qdParameterType* const list[3] { &frequency, &tone, &time };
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
        row (0, "Drive", "Drive", 0.0f, E (3)),
        row (1, "Freq", "Freq", 0.5f, own (1)),
        row (2, "Reso", "Reso", 0.5f, E (3)),
        row (3, "Saturation", "Saturation", 0.5f, E (3)),
        row (4, "Wide", "Wide", 1.0f, E (1)),
        row (5, "Noise", "Noise Level", 0.5f, E (3)),
        row (6, "Density", "Density", 0.5f, E (3)),
        row (7, "Tone", "Tone", 1.0f, own (2)),
        row (8, "Pops", "Pops", 0.33f, E (3)),
        row (9, "Hold", "Hold", 0.334f, own (3)),
        row (10, "Release", "Release", 0.667f, own (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace loFiFilter

constinit const SourceGroup loFiFilterGroup { 88, "LoFiFilter", &loFiFilter::types, &loFiFilter::tables };
} // namespace Halden::T4M::catalogue
