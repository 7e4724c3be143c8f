/*
 * Describes a stereo reverb as 18 parameter rows, seven on value types built here and eleven on
 * standard ones. Numbers given to own follow the order of list, not of the rows: row 0 uses own
 * (7), lowCut, and row 4 uses own (1), rTimeMain. The group constant hands out types() and
 * tables() as function pointers.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Stereo room reverb with early-reflection types.
namespace Halden::T4M::catalogue
{
namespace stereoReverb
{
namespace
{
struct Types
{
    StereoReverb::qdParameterTypeW2RevT rTimeMain { "%.1f", "s", 0.45f, 144.0f };
    qdParameterTypeSquared preDelay { "%.0f", "ms", 0.0f, 250.0f };
    // The two literals join into one string, and the blank that ends the first one completes the
    // name Scoring Stage. There are 16 names, and inserting one moves the index of those after it.
    qdParameterTypeString erType {
        "Off|Booth|Club|Room|Small Chamber|Medium Chamber|Large Chamber|Small Studio|Large Studio|Scoring "
        "Stage|Philharmonic|Concert Hall|Church|Opera House|Vintage 1|Vintage 2",
        -1
    };
    qdParameterTypeSquared reverbDelay { "%.0f", "ms", 0.0f, 250.0f };
    // This range ends at 2000 Hz, where the range of rtFreqHigh begins, so the two touch without
    // overlapping. Move both limits together to keep it so.
    qdParameterTypeExp rtFreqLow { 20.0f, 2000.0f, "Hz", nullptr };
    qdParameterTypeExp rtFreqHigh { 2000.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp lowCut { 1.0f, 1000.0f, "Hz", "%.0f" };

    const qdParameterType* const list[7] { &rTimeMain, &preDelay,   &erType, &reverbDelay,
                                           &rtFreqLow, &rtFreqHigh, &lowCut };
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
        // Row 10, ERType, is the one row here that passes a sixth argument, 2, so keep it when
        // copying or reordering rows.
        row (0, "LowCut", "Low Cut", 0.0f, own (7)),
        row (1, "PreDelay", "Pre-Delay", 0.0f, own (2)),
        row (2, "ERGain", "ER/Tail Mix", 0.5f, E (3)),
        row (3, "RoomSize", "Room Size", 1.0f, E (3)),
        row (4, "RTimeMain", "Time", 0.5f, own (1)),
        row (5, "RTimeHigh", "Time High", 0.5f, E (4)),
        row (6, "RTFreqHigh", "Freq High", 0.5f, own (6)),
        row (7, "HighCut", "High Cut", 0.75f, E (14)),
        row (8, "Mix", "Mix", 0.5f, E (3)),
        row (9, "InWidth", "Input Width", 0.5f, E (4)),
        row (10, "ERType", "ER Type", 0.0f, own (3), 2),
        row (11, "ERSpread", "ER Length", 1.0f, E (3)),
        row (12, "ReverbDelay", "Reverb Delay", 0.0f, own (4)),
        row (13, "Density", "Density", 1.0f, E (3)),
        row (14, "Ambience", "Ambience", 0.0f, E (3)),
        row (15, "RTimeLow", "Time Low", 0.5f, E (4)),
        row (16, "RTFreqLow", "Freq Low", 0.5f, own (5)),
        row (17, "OutWidth", "Output Width", 0.5f, E (4)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace stereoReverb

constinit const SourceGroup stereoReverbGroup { 71, "StereoReverb", &stereoReverb::types, &stereoReverb::tables };
} // namespace Halden::T4M::catalogue
