/*
 * Describes the amplifier's parameters as one table of 23 rows, each tied to a type that formats
 * its value. The types come from two numbered lists, the group's own and the standard effect
 * types, and a row picks one by number. Other code reaches both through the group object at the
 * end, which holds only the two functions, so nothing is built until one is called.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Guitar and bass amplifier with cabinet simulation.
namespace Halden::T4M::catalogue
{
namespace ampSim
{
namespace
{
struct Types
{
    qdParameterTypeString cabinet { "D.I.|Brit|1x8|1x12\"|2x10\"|2x12\"|4x10\"|4x12\"|1x15\" Bass|4x10\" Bass|Radio\"",
                                    -1 };
    qdParameterTypeFloat drive { "%.1f", "", 0.0f, 11.0f };
    qdParameterTypeFloat gain { "%.1f", "dB", -12.0f, 12.0f };
    qdParameterTypeExp midFrequency { 250.0f, 4000.0f, "Hz", nullptr };
    qdParameterTypeString mode { "Mono|Stereo", -1 };

    // Position, counted from 1, is the number the rows use: own (2) is drive and own (5) is mode.
    // Reordering would silently give rows another type.
    const qdParameterType* const list[5] { &cabinet, &drive, &gain, &midFrequency, &mode };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Filled on the first call only; static storage keeps the rows alive for the table that is
    // returned. The leading numbers run 0 to 22 without a gap, matching each row's place.
    static const T4ParameterInfo rows[] {
        row (0, "Drive", "Drive", 0.0f, own (2)),
        row (1, "SoftClip", "Soft Clip", 0.0f, E (3)),
        row (2, "TopBoost", "Top Boost", 0.0f, E (3)),
        row (3, "Bias", "Bias", 0.0f, E (3), 0, "Adjust dc bias for asymmetric clipping"),
        row (4, "Bass", "Bass", 0.5f, own (3)),
        row (5, "Mid", "Mid", 0.5f, own (3)),
        row (6, "MidFreq", "Mid Freq", 0.5f, own (4)),
        row (7, "Treble", "Treble", 0.5f, own (3)),
        row (8, "Output", "Output", 0.5f, own (3)),
        row (9, "CabModel", "Cab Model", 0.1f, own (1)),
        row (10, "Stereo", "Mode", 1.0f, own (5)),
        row (11, "LowF", "Low Freq", 0.25f, E (3)),
        row (12, "LowQ", "Low Q", 0.5f, E (3)),
        row (13, "MidF", "Mid Freq", 0.5f, E (3)),
        row (14, "MidQ", "Mid Q", 0.5f, E (3)),
        row (15, "MidG", "Mid Gain", 0.5f, own (3)),
        row (16, "MidShelf", "Mid Shelf", 0.5f, own (3)),
        row (17, "Comb1", "Comb 1", 1.0f, E (3)),
        row (18, "Comb2", "Comb 2", 1.0f, E (3)),
        row (19, "CombMix", "Comb Mix", 0.5f, own (3)),
        row (20, "HighF", "High Freq", 0.5f, E (3)),
        row (21, "HighQ", "High Q", 0.5f, E (3)),
        row (22, "Trim", "Trim", 0.5f, own (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace ampSim

constinit const SourceGroup ampSimGroup { 31, "AmpSim", &ampSim::types, &ampSim::tables };
} // namespace Halden::T4M::catalogue
