/*
 * Describes a tone source by reference pitch, note, level and switch. The first two use types
 * built here, the others shared effect types.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Reference tone generator.
namespace Halden::T4M::catalogue
{
namespace toneGenerator
{
namespace
{
struct Types
{
    qdParameterTypeInt reference { "%d", "Hz", 400, 80, 10 };
    qdParameterTypeNote note { "%s%d", nullptr, 0, 127, 10 };

    const qdParameterType* const list[2] { &reference, &note };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Read as a start and a span, 400 and 80 put the 0.5 default of Reference at 440 Hz. The Note
    // default gives 0.5433 * 127 = 68.999, which rounds to 69, the MIDI number of A4, so both
    // defaults point at the same pitch.
    static const T4ParameterInfo rows[] {
        row (0, "Reference", "Reference", 0.5f, own (1)),
        row (1, "Note", "Note", 0.5433f, own (2)),
        row (2, "Level", "Level", 0.5f, E (6)),
        row (3, "On", "Tone", 0.0f, E (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace toneGenerator

constinit const SourceGroup toneGeneratorGroup { 83, "ToneGenerator", &toneGenerator::types, &toneGenerator::tables };
} // namespace Halden::T4M::catalogue
