/*
 * Describes the vocal tuner as six rows that draw only on the seven types defined here. types()
 * hands out the type list, tables() numbers it from one and fills its static rows on the first
 * call, and the group object publishes both functions.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Vocal tuner.
namespace Halden::T4M::catalogue
{
namespace vocalTuner
{
namespace
{
struct Types
{
    // This type takes minimum, maximum, unit, format, while qdParameterTypeFloat takes format,
    // unit, minimum, maximum. Unit and format are both plain strings, so swapping them still
    // compiles.
    qdParameterTypeExp retuneTime { 1.0f, 1000.0f, "ms", "%.0f" };
    qdParameterTypeString range { "Very Low|Low|Mid|High|Very High", -1 };
    qdParameterTypeString unused3 { "1|2|3|4|5|6|6|7|8|9|10|11|12|13|14|15|16|17", -1 };
    qdParameterTypeString key { "A|A#|B|C|C#|D|D#|E|F|F#|G|G#", -1 };
    // Row 4 holds 0.08; as a fraction of the last index, 13, that is 1.04, nearest to entry 1,
    // Minor. A longer or shorter list changes which scale the same fraction reaches.
    qdParameterTypeString scale {
        "Major|Minor|Harm Min|Melo Min|Dorian|Phrygian|Lydian|Mixo|Locrian|Chromatic|Penta|Maj Triad|Min Triad|Root", -1
    };
    qdParameterTypeString detection { "Unworried|Default|Selective|Picky|Blind", -1 };
    qdParameterTypeFloat reference { "%.1f", "Hz", 420.0f, 460.0f };

    const qdParameterType* const list[7] { &retuneTime, &range, &unused3, &key, &scale, &detection, &reference };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "RetuneTime", "Retune Time", 0.5f, own (1)), row (1, "Detection", "Detection", 0.33f, own (6)),
        row (2, "Range", "Voice Range", 0.5f, own (2)),      row (3, "Key", "Key", 0.0f, own (4)),
        row (4, "Scale", "Scale", 0.08f, own (5)),           row (5, "Reference", "Reference", 0.5f, own (7)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace vocalTuner

constinit const SourceGroup vocalTunerGroup { 102, "VocalTuner", &vocalTuner::types, &vocalTuner::tables };
} // namespace Halden::T4M::catalogue
