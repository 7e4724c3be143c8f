/*
 * Describes a surround reverb as 17 parameter rows over six own value types and the standard ones.
 * The rows keep the stereo reverb's order without its LowCut row, so each id is one lower:
 * PreDelay is 0 here and 1 there. An id is therefore valid for one of the two effects and not for
 * both.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Surround reverb with ambience.
namespace Halden::T4M::catalogue
{
namespace surroundReverb
{
namespace
{
struct Types
{
    // Takes the same arguments as the stereo reverb's main time but is a different class, so equal
    // limits are no reason to merge the two.
    SurroundReverb::qdParameterTypeW5RevT rTimeMain { "%.1f", "s", 0.45f, 144.0f };
    qdParameterTypeSquared preDelay { "%.0f", "ms", 0.0f, 250.0f };
    // Shares its first 12 names with the stereo reverb's list and differs in the last four: index
    // 12 is Large Church here and Church there.
    qdParameterTypeString erType {
        "Off|Booth|Club|Room|Small Chamber|Medium Chamber|Large Chamber|Small Studio|Large Studio|Scoring "
        "Stage|Philharmonic|Concert Hall|Large Church|Opera|Stage|Small Church",
        -1
    };
    qdParameterTypeSquared reverbDelay { "%.0f", "ms", 0.0f, 250.0f };
    qdParameterTypeExp rtFreqLow { 20.0f, 2000.0f, "Hz", nullptr };
    qdParameterTypeExp rtFreqHigh { 2000.0f, 20000.0f, "Hz", nullptr };

    // own (5) is rtFreqLow and own (6) is rtFreqHigh, though row 5 uses the high one and row 15
    // the low one.
    const qdParameterType* const list[6] { &rTimeMain, &preDelay, &erType, &reverbDelay, &rtFreqLow, &rtFreqHigh };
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
        row (0, "PreDelay", "Pre-Delay", 0.0f, own (2)),    row (1, "ERGain", "ER/Tail Mix", 0.5f, E (3)),
        row (2, "RoomSize", "Room Size", 1.0f, E (3)),      row (3, "RTimeMain", "Rev Time", 0.5f, own (1)),
        row (4, "RTimeHigh", "Rev Time High", 0.5f, E (4)), row (5, "RTFreqHigh", "Rev Freq High", 0.5f, own (6)),
        row (6, "HighCut", "High Cut", 0.75f, E (14)),      row (7, "Mix", "Mix", 0.5f, E (3)),
        row (8, "InWidth", "Input Width", 0.5f, E (4)),     row (9, "ERType", "ER Type", 0.0f, own (3)),
        row (10, "ERSpread", "ER Length", 1.0f, E (3)),     row (11, "ReverbDelay", "Reverb Delay", 0.0f, own (4)),
        row (12, "Density", "Density", 1.0f, E (3)),        row (13, "Ambience", "Ambience", 0.0f, E (3)),
        row (14, "RTimeLow", "Rev Time Low", 0.5f, E (4)),  row (15, "RTFreqLow", "Rev Freq Low", 0.5f, own (5)),
        row (16, "OutWidth", "Output Width", 0.5f, E (4)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace surroundReverb

// constinit makes the compiler reject an initialiser that would have to run at start-up, so the
// group can be read from other static initialisers whatever their order.
constinit const SourceGroup surroundReverbGroup { 77, "SurroundReverb", &surroundReverb::types, &surroundReverb::tables };
} // namespace Halden::T4M::catalogue
