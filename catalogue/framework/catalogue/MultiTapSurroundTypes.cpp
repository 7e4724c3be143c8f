/*
 * Describes a five-tap surround delay as 35 rows: global controls first, then five blocks of tap
 * controls, then the preset. tables() combines four types of its own with the standard effect set,
 * so switches, levels, pans and filters reuse shared ranges. The main delay and the tap delays
 * share one type and therefore one range.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Five-tap surround delay.
namespace Halden::T4M::catalogue
{
namespace multiTapSurround
{
namespace
{
struct Types
{
    qdParameterTypeString preset { "Init|One Tap|Ping-Pong|Shuffle|L-C-R|Four Taps", -1 };
    MultiTapSurround::qdParameterTypeDelay delay { nullptr, nullptr, 0.0f, 4.0f, false, false };
    qdParameterTypeString from { "Tap 1|Tap 2|Tap 3|Tap 4|Tap 5", -1 };
    // "Input" comes first, so indices are offset from the From list: index 2 means "Tap 2" here
    // but "Tap 3" there.
    qdParameterTypeString to { "Input|Tap 1|Tap 2|Tap 3|Tap 4|Tap 5", -1 };

    const qdParameterType* const list[4] { &preset, &delay, &from, &to };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Static initialisation runs on the first call only, so the type pointers are read from own
    // and E once. The storage then outlives the call, which the returned table needs.
    static const T4ParameterInfo rows[] {
        row (0, "Sync", "Sync", 1.0f, E (1)),
        row (1, "Delay", "Delay", 0.5f, own (2)),
        row (2, "Feedback", "Feedback", 0.5f, E (3)),
        row (3, "From", "From", 1.0f, own (3)),
        row (4, "To", "To", 0.0f, own (4)),
        row (5, "LowCut", "Low Cut", 0.0f, E (13)),
        row (6, "HighCut", "High Cut", 1.0f, E (14)),
        row (7, "CentreOutput", "Center Output", 0.0f, E (3)),
        row (8, "Mix", "Mix", 0.25f, E (3)),
        row (9, "Tap1", "Tap 1", 1.0f, E (1)),
        row (10, "Tap1Delay", "Tap 1 Delay", 0.25f, own (2)),
        row (11, "Tap1Level", "Tap 1 Level", 1.0f, E (6)),
        row (12, "Tap1Pan", "Tap 1 Pan", 0.5f, E (11)),
        row (13, "Tap1Rear", "Tap 1 Rear", 0.0f, E (3)),
        row (14, "Tap2", "Tap 2", 1.0f, E (1)),
        row (15, "Tap2Delay", "Tap 2 Delay", 0.375f, own (2)),
        row (16, "Tap2Level", "Tap 2 Level", 1.0f, E (6)),
        row (17, "Tap2Pan", "Tap 2 Pan", 0.5f, E (11)),
        row (18, "Tap2Rear", "Tap 2 Rear", 0.0f, E (3)),
        row (19, "Tap3", "Tap 3", 1.0f, E (1)),
        row (20, "Tap3Delay", "Tap 3 Delay", 0.625f, own (2)),
        row (21, "Tap3Level", "Tap 3 Level", 1.0f, E (6)),
        row (22, "Tap3Pan", "Tap 3 Pan", 0.0f, E (11)),
        row (23, "Tap3Rear", "Tap 3 Rear", 0.0f, E (3)),
        row (24, "Tap4", "Tap 4", 1.0f, E (1)),
        row (25, "Tap4Delay", "Tap 4 Delay", 0.75f, own (2)),
        row (26, "Tap4Level", "Tap 4 Level", 1.0f, E (6)),
        row (27, "Tap4Pan", "Tap 4 Pan", 1.0f, E (11)),
        row (28, "Tap4Rear", "Tap 4 Rear", 0.0f, E (3)),
        row (29, "Tap5", "Tap 5", 1.0f, E (1)),
        row (30, "Tap5Delay", "Tap 5 Delay", 1.0f, own (2)),
        row (31, "Tap5Level", "Tap 5 Level", 1.0f, E (6)),
        row (32, "Tap5Pan", "Tap 5 Pan", 0.5f, E (11)),
        row (33, "Tap5Rear", "Tap 5 Rear", 0.0f, E (3)),
        row (34, "Preset", "Preset", 0.0f, own (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace multiTapSurround

constinit const SourceGroup multiTapSurroundGroup { 60, "MultiTapSurround", &multiTapSurround::types,
                                                    &multiTapSurround::tables };
} // namespace Halden::T4M::catalogue
