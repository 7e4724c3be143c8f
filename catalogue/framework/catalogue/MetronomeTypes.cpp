/*
 * Describes a metronome click with its own pitch and output bus types; the switch, levels and
 * decay use standard effect types. The group constant holds the addresses of types() and tables(),
 * which do their work when called.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Metronome click (level, decay, pitch, accent, output bus).
namespace Halden::T4M::catalogue
{
namespace metronome
{
namespace
{
struct Types
{
    // On an exponential scale the Pitch default of 0.5 is 1000 Hz, two octaves from either end.
    // The AccentPitch row does not use this type but standard type 3, so its value is not given in
    // Hz.
    qdParameterTypeExp pitch { 250.0f, 4000.0f, "Hz", nullptr };
    // The default of 0.0 is the bottom of the range, the place "Patch" stands for.
    qdParameterTypeOff123 outputBus { "Patch", nullptr, 0, 16 };

    const qdParameterType* const list[2] { &pitch, &outputBus };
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
        row (0, "On", "On", 0.0f, E (1)),
        row (1, "Level", "Level", 0.5f, E (6)),
        row (2, "Decay", "Decay", 0.5f, E (3)),
        row (3, "Pitch", "Pitch", 0.5f, own (1)),
        row (4, "Accent", "Accent Level", 0.2f, E (3)),
        row (5, "AccentPitch", "Accent Pitch", 0.5f, E (3)),
        row (6, "OutputBus", "Output Bus", 0.0f, own (2)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace metronome

constinit const SourceGroup metronomeGroup { 57, "Metronome", &metronome::types, &metronome::tables };
} // namespace Halden::T4M::catalogue
