/*
 * Describes a chorus with a selectable voice count through eight rows and three types of its own.
 * The remaining ranges come from the standard effect set. tables() obtains both type lists before
 * its static rows are built, since the rows hold pointers from them.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Multi-voice chorus (3, 4 or 6 voices).
namespace Halden::T4M::catalogue
{
namespace multiVoiceChorus
{
namespace
{
struct Types
{
    qdParameterTypeSquared depth { "%.2f", "ms", 0.0f, 24.0f };
    qdParameterTypeString mode { "3|4|6", -1 };
    qdParameterTypeString lfoWave { "Triangle|Sine", -1 };

    const qdParameterType* const list[3] { &depth, &mode, &lfoWave };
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
        // Depth and PreDelay share own (1), so altering the 0 to 24 ms range affects both.
        row (0, "Rate", "Rate", 0.5f, E (12)),         row (1, "Depth", "Depth", 0.5f, own (1)),
        row (2, "PreDelay", "Delay", 0.5f, own (1)),   row (3, "Width", "Width", 1.0f, E (3)),
        row (4, "LowCut", "Low Cut", 0.0f, E (13)),    row (5, "Mode", "Voices", 0.5f, own (2)),
        row (6, "LfoWave", "LFO Wave", 1.0f, own (3)), row (7, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace multiVoiceChorus

constinit const SourceGroup multiVoiceChorusGroup { 58, "MultiVoiceChorus", &multiVoiceChorus::types,
                                                    &multiVoiceChorus::tables };
} // namespace Halden::T4M::catalogue
