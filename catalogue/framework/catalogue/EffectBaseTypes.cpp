/*
 * Holds the fourteen types that other effect sections borrow by number, together with four small
 * tables of its own. standardEffectTypes() passes on the same list that this section's group
 * publishes, so there is one set of shared types and not one per effect. Here the rows reach it as
 * own (n); elsewhere the same number appears as E (n).
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// The standard types of the effect base, shared by nearly every effect table, and the base's own small
// tables (level, speed, hype and the surround levels).
namespace Halden::T4M::catalogue
{
namespace effectBase
{
namespace
{
struct Types
{
    qdParameterTypeOnOff onOff { "%d", nullptr, 0, 1 };
    qdParameterTypeString outIn { "Out|In", -1 };
    qdParameterTypePercent percent { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeBiPercent biPercent { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeFloat width { "%.0f", "%", 0.0f, 200.0f };
    qdParameterTypedB attenuation { "%+.1f", "dB", -100.0f, 0.0f, "-Inf" };
    qdParameterTypedB level { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };
    qdParameterTypeCutBoost cutBoost { "%+.1f", "dB", -20.0f, 20.0f };
    qdParameterTypeDelayRatio delayRatio { "%.2f", nullptr, 0.0f, 100.0f };
    qdParameterTypeFloat phase { "%+.0f", "deg", -180.0f, 180.0f };
    qdParameterTypePan pan { "LCR", nullptr, 0.0f, 200.0f };
    qdParameterTypeLfoRate lfoRate { "%.2f", "Hz", 0.01f, 10.0f, 1.98f, 64.08f };
    qdParameterTypeExp lowFrequency { 20.0f, 1000.0f, "Hz", nullptr };
    qdParameterTypeExp highFrequency { 1000.0f, 20000.0f, "Hz", nullptr };

    // This order is relied on outside this section: E (1) is the switch, E (3) the percentage, E
    // (6) the attenuation and E (14) the high frequency. Inserting an entry before the end would
    // give rows in other sections a different type without any build error.
    const qdParameterType* const list[14] { &onOff,       &outIn,   &percent,      &biPercent,    &width,
                                            &attenuation, &level,   &cutBoost,     &delayRatio,   &phase,
                                            &pan,         &lfoRate, &lowFrequency, &highFrequency };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // Row indices start again at 0 in each of the four arrays, so an index identifies a parameter
    // only together with its table.
    static const T4ParameterInfo levelRows[] { row (0, "Level", "Level", 0.5f, own (7)) };
    static const T4ParameterInfo speedRows[] { row (0, "Speed", "Speed", 0.5f, own (3)) };
    static const T4ParameterInfo hypeRows[] {
        row (0, "HypeLow", "Low", 0.5f, own (4)),
        row (1, "HypeHi", "High", 0.5f, own (4)),
    };
    // The channel levels use type 6, which ends at 0 dB and can only cut, unlike type 7 in the
    // level table, which reaches 12 dB. The two widths start in the middle of 0 to 200 %.
    static const T4ParameterInfo surroundRows[] {
        row (0, "LevelL", "Front Left Level", 1.0f, own (6)),
        row (1, "LevelR", "Front Right Level", 1.0f, own (6)),
        row (2, "WidthLR", "Front Width", 0.5f, own (5)),
        row (3, "LevelLs", "Rear Left Level", 1.0f, own (6)),
        row (4, "LevelRs", "Rear Right Level", 1.0f, own (6)),
        row (5, "WidthLsRs", "Rear Width", 0.5f, own (5)),
        row (6, "DownmixLsRs", "Rear Downmix", 1.0f, own (1), 0, "Mix Ls,Rs into L,R"),
        row (7, "LevelC", "Center Level", 0.708f, own (6)),
        row (8, "DownmixC", "Center Downmix ", 1.0f, own (1), 0, "Mix C into L,R"),
        row (9, "LevelLFE", "LFE Level", 0.316f, own (6)),
        row (10, "DownmixLFE", "LFE Downmix", 1.0f, own (1), 0, "Mix LFE into L,R"),
        row (11, "Output", "Output", 0.5f, own (8)),
    };
    // Callers that pick a table by position depend on this order: level is 0, speed 1, hype 2 and
    // surround 3.
    static const ParameterTable list[] { tableOf (levelRows), tableOf (speedRows), tableOf (hypeRows),
                                         tableOf (surroundRows) };
    return list;
}
} // namespace
} // namespace effectBase

// Going through a function rather than a global object lets other sections ask for the list
// without depending on the order in which source files are initialised.
TypeList standardEffectTypes()
{
    return effectBase::types();
}

constinit const SourceGroup effectBaseGroup { 7, "T4Effect", &effectBase::types, &effectBase::tables };
} // namespace Halden::T4M::catalogue
