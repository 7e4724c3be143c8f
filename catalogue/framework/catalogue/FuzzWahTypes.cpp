/*
 * Describes eighteen parameters for two effect stages and the modulation of the second. tables()
 * asks types() for the local list and standardEffectTypes() for the shared one, then fills one
 * static table with rows that draw on either. Later calls still fetch both lists but reuse the
 * finished rows.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Fuzz and wah, in either order.
namespace Halden::T4M::catalogue
{
namespace fuzzWah
{
namespace
{
struct Types
{
    // The Order row starts at 0.0, the first entry, so the fuzz comes before the wah.
    qdParameterTypeString order { "Fuzz>Wah|Wah>Fuzz", -1 };
    qdParameterTypeFloat drive { "%.0f", "dB", 0.0f, 40.0f };
    qdParameterTypeExp tone { 1000.0f, 10000.0f, "Hz", nullptr };
    // MinFreq and MaxFreq both use this type, starting at 0.49 and 0.85, so a change to this range
    // moves both.
    qdParameterTypeExp wahFrequency { 50.0f, 4000.0f, "Hz", nullptr };
    // Three entries put the 0.5 of the FilterMode row on the middle one, Bandpass.
    qdParameterTypeString filterMode { "Lowpass|Bandpass|Highpass", -1 };
    qdParameterTypeString modMode { "LFO|Env", -1 };
    // Runs from the longest note to the shortest, so a later entry means a faster rate.
    qdParameterTypeString syncRate { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };

    const qdParameterType* const list[7] { &order, &drive, &tone, &wahFrequency, &filterMode, &modMode, &syncRate };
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
        row (0, "Mix", "Mix", 1.0f, E (3)),
        row (1, "Order", "Order", 0.0f, own (1)),
        row (2, "Fuzz", "Fuzz", 0.0f, E (1)),
        row (3, "FuzzMix", "Fuzz Mix", 1.0f, E (3)),
        row (4, "Drive", "Drive", 0.5f, own (2)),
        row (5, "Tone", "Tone", 0.5f, own (3)),
        row (6, "Output", "Output", 1.0f, E (6)),
        row (7, "Wah", "Wah", 1.0f, E (1)),
        row (8, "WahMix", "Wah Mix", 1.0f, E (3)),
        row (9, "Pedal", "Pedal", 0.5f, E (3)),
        row (10, "MinFreq", "Min Freq", 0.49f, own (4)),
        row (11, "MaxFreq", "Max Freq", 0.85f, own (4)),
        row (12, "MinReso", "Min Reso", 0.55f, E (3)),
        row (13, "MaxReso", "Max Reso", 0.33f, E (3)),
        row (14, "FilterMode", "Filter Mode", 0.5f, own (5)),
        row (15, "ModMode", "Mod Mode", 0.0f, own (6)),
        row (16, "ModRate", "Rate", 0.75f, own (7)),
        row (17, "ModDepth", "Depth", 0.5f, E (4)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace fuzzWah

constinit const SourceGroup fuzzWahGroup { 51, "FuzzWah", &fuzzWah::types, &fuzzWah::tables };
} // namespace Halden::T4M::catalogue
