/*
 * Describes a wind-instrument voice in fifteen rows that use only the five types defined here.
 * Most rows share two percentage types, one from 0 to 100 and one from -100 to 100, so an edit to
 * either type reaches several controls at once. tables() gets the types by one-based number and
 * builds its static rows on the first call.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <cmath>

// Wind-instrument voice (scoop, jitter, vibrato, brightness, breath, buzz, nose, body).
namespace Halden::T4M::catalogue
{
namespace windVoice
{
namespace
{
struct Types
{
    [[maybe_unused]] float semitoneLogStep = std::log (2.0f) / 12.0f;
    qdParameterTypeString mono { "Poly|Mono", -1 };
    // The plus flag prints a sign on positive numbers and on zero, so the range reads from -2
    // through +0 to +4.
    qdParameterTypeInt octave { "%+d", nullptr, -2, 4 };
    // Nine rows use this one-sided range, among them jitter, breath and both velocity amounts.
    qdParameterTypePercent scoop { "%.0f", "%", 0.0f, 100.0f };
    // KeyBright, Nose and Body use this two-sided range. Their 0.5, read linearly, is -100 + 0.5 *
    // 200 = 0, the neutral middle, whereas the same 0.5 on scoop's range is 50%.
    qdParameterTypeBiPercent keyBright { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeExp vibRate { 2.75f, 11.0f, "Hz", nullptr };

    const qdParameterType* const list[5] { &mono, &octave, &scoop, &keyBright, &vibRate };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "Mono", "Mode", 0.0f, own (1)),
        row (1, "Octave", "Octave", 0.5f, own (2)),
        row (2, "Scoop", "Pitch Scoop", 0.5f, own (3)),
        row (3, "Jitter", "Pitch Jitter", 0.5f, own (3)),
        row (4, "VibRate", "Vib Rate", 0.5f, own (5)),
        row (5, "VibDepth", "Vib Depth", 0.2f, own (3)),
        row (6, "VibAT", "AT>Vib", 0.4f, own (3)),
        row (7, "Bright", "Bright", 0.5f, own (3)),
        row (8, "KeyBright", "Key>Bright", 0.5f, own (4)),
        row (9, "VelBright", "Vel>Bright", 1.0f, own (3)),
        row (10, "VelLevel", "Vel>Level", 0.25f, own (3)),
        row (11, "Breath", "Breath", 0.5f, own (3)),
        row (12, "Buzz", "Buzz", 0.5f, own (3)),
        row (13, "Nose", "Nose", 0.5f, own (4)),
        row (14, "Body", "Body", 0.5f, own (4)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace windVoice

constinit const SourceGroup windVoiceGroup { 30, "WindVoice", &windVoice::types, &windVoice::tables };
} // namespace Halden::T4M::catalogue
