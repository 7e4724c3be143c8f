/*
 * Defines a delay group of nine parameters from its own note-length and percentage types and two
 * standard effect types. types() builds the objects once and tables() links the rows to them;
 * several rows share one type object and differ in id, label and default.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Diffusion delay with sync and pan.
namespace Halden::T4M::catalogue
{
namespace diffusionDelaySync
{
namespace
{
struct Types
{
    // Entries ascend by duration, not by note name: 1/32D lasts 3/64 of a whole note, so it comes
    // after 1/16T, which lasts 1/24, and before 1/16.
    qdParameterTypeString delay { "1/64|1/32|1/16T|1/32D|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|1/2T|1/4D|2/4|4/4T|3/4|4/4",
                                  -1 };
    // Shared by the Mix, Feedback, High Damp, Diffusion and Width rows, so a new range here
    // changes all five.
    qdParameterTypePercent mix { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeBiPercent pan { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeSquared unused4 { "%.0f", "ms", 1.0f, 1000.0f };

    const qdParameterType* const list[4] { &delay, &mix, &pan, &unused4 };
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
        row (0, "Mix", "Mix", 0.4f, own (2)),
        row (1, "Delay", "Delay", 0.4f, own (1)),
        row (2, "Fdbk", "Feedback", 0.5f, own (2)),
        row (3, "HiDamp", "High Damp", 0.35f, own (2)),
        row (4, "Diffusion", "Diffusion", 0.4f, own (2)),
        row (5, "Sync", "Sync", 1.0f, E (1)),
        row (6, "LoCut", "Low Cut", 0.0f, E (13)),
        row (7, "Pan", "Pan", 0.5f, own (3)),
        row (8, "Width", "Width", 1.0f, own (2)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace diffusionDelaySync

constinit const SourceGroup diffusionDelaySyncGroup { 104, "DiffusionDelaySync", &diffusionDelaySync::types,
                                                      &diffusionDelaySync::tables };
} // namespace Halden::T4M::catalogue
