/*
 * Lists the vocal doubler's seven controls and the four types defined for them. The rows refer to
 * types by list position, counted from one, and not by row index: row 0 uses own (2), while row 1
 * uses own (1). Both volume rows share own (4), and the pitch speed and spread rows take standard
 * effect types instead.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Vocal doubler.
namespace Halden::T4M::catalogue
{
namespace vocalDoubler
{
namespace
{
struct Types
{
    // In printf style the doubled percent sign prints a single one, so 250 reads as "+/- 250%".
    // The sign and the percent are part of the format, which is why the unit is null.
    qdParameterTypeFloat pitch { "+/- %.0f%%", nullptr, 0.0f, 250.0f };
    qdParameterTypeString voiceNum { "1|2|4|6|8", -1 };
    qdParameterTypeSquared delay { "%.0f ms", nullptr, 0.0f, 800.0f };
    qdParameterTypedB leadVol { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };

    const qdParameterType* const list[4] { &pitch, &voiceNum, &delay, &leadVol };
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
        row (0, "VoiceNum", "Voices", 0.5f, own (2)),
        row (1, "Pitch", "Pitch Vari", 0.15f, own (1)),
        row (2, "PitchSpeed", "Pitch Vari Speed", 0.75f, E (3)),
        row (3, "Delay", "Timing Vari", 0.28f, own (3)),
        row (4, "Spread", "Stereo Spread", 0.7f, E (3)),
        row (5, "LeadVol", "Lead Vol", 0.7071f, own (4)),
        row (6, "DoubVol", "Doubler Vol", 0.7071f, own (4)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace vocalDoubler

constinit const SourceGroup vocalDoublerGroup { 101, "VocalDoubler", &vocalDoubler::types, &vocalDoubler::tables };
} // namespace Halden::T4M::catalogue
