/*
 * Supplies two types and a five-row table for a delay group, using no standard effect types. The
 * note-length type serves the Time row and the percentage type serves the other four.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Diffusion delay.
namespace Halden::T4M::catalogue
{
namespace diffusionDelay
{
namespace
{
struct Types
{
    qdParameterTypeString delay { "1/64|1/32|1/16T|1/32D|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|1/2T|1/4D|2/4|4/4T|3/4|4/4",
                                  -1 };
    qdParameterTypePercent mix { "%.0f", "%", 0.0f, 100.0f };

    // With two entries, own (3) would yield null and leave a row without a type, so a new type
    // must be listed here as well as declared above.
    const qdParameterType* const list[2] { &delay, &mix };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // Filled on the first call only; later calls return a view of these same rows, whose indices
    // must match their positions.
    static const T4ParameterInfo rows[] {
        row (0, "Mix", "Mix", 0.4f, own (2)),
        row (1, "Delay", "Time", 0.4f, own (1)),
        row (2, "Fdbk", "Feedback", 0.5f, own (2)),
        row (3, "HiDamp", "High Damp", 0.35f, own (2)),
        row (4, "Diffusion", "Diffusion", 0.4f, own (2)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace diffusionDelay

constinit const SourceGroup diffusionDelayGroup { 95, "DiffusionDelay", &diffusionDelay::types, &diffusionDelay::tables };
} // namespace Halden::T4M::catalogue
