/*
 * Describes twelve parameters of a rotary speaker: the speed switch, the rate behind each speed,
 * the crossover, and the drive, width and chorus settings. Six types belong to the group, and the
 * remaining rows share standard type 3.
 */
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Rotary speaker (slow/stop/fast, crossover, drive).
namespace Halden::T4M::catalogue
{
namespace rotarySpeaker
{
namespace
{
struct Types
{
    qdParameterTypeString speed { "Slow|Stop|Fast", -1 };
    // The slow range ends at 1.5 Hz and the fast one starts at 3 Hz, so the slow setting stays
    // below the fast one whatever the user picks.
    qdParameterTypeFloat slow { "%.1f", "Hz", 0.5f, 1.5f };
    qdParameterTypeFloat fast { "%.1f", "Hz", 3.0f, 9.0f };
    qdParameterTypeExp xover { 400.0f, 1600.0f, "Hz", nullptr };
    qdParameterTypeString model { "A|B", -1 };
    qdParameterTypeLoHiBal balance { nullptr, nullptr, 0.0f, 100.0f };

    const qdParameterType* const list[6] { &speed, &slow, &fast, &xover, &model, &balance };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Balance comes before Model here but after it in the type list, hence 6 and then 5. On linear
    // scales the two 0.5 speeds are 1 Hz and 6 Hz. On an exponential scale the crossover's 0.5 is
    // the geometric mean of 400 and 1600, 800 Hz.
    static const T4ParameterInfo rows[] {
        row (0, "Speed", "Speed", 1.0f, own (1)),
        row (1, "Slow", "Slow Speed", 0.5f, own (2)),
        row (2, "Fast", "Fast Speed", 0.5f, own (3)),
        row (3, "Xover", "Crossover", 0.5f, own (4)),
        row (4, "Balance", "Lo/Hi Balance", 0.5f, own (6)),
        row (5, "Drive", "Overdrive", 0.2f, E (3)),
        row (6, "Width", "Width", 1.0f, E (3)),
        row (7, "Mix", "Mix", 1.0f, E (3)),
        row (8, "Model", "Model", 0.0f, own (5)),
        row (9, "Chorus", "Chorus", 0.5f, E (3)),
        row (10, "FlaDepth", "Fla Mix", 0.45f, E (3)),
        row (11, "ChoDepth", "Cho Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace rotarySpeaker

constinit const SourceGroup rotarySpeakerGroup { 65, "RotarySpeaker", &rotarySpeaker::types, &rotarySpeaker::tables };
} // namespace Halden::T4M::catalogue
