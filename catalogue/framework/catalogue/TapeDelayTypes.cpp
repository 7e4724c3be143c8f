/*
 * Describes a delay through numbered value types and a 34-row table that picks from them. tables()
 * fetches its own types first, so the objects the rows refer to exist before the rows are filled;
 * shared effect types come in as E. The rows and the table list are function statics, filled on
 * the first call and reused afterwards.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Multi-head tape delay with wow and flutter.
namespace Halden::T4M::catalogue
{
namespace tapeDelay
{
namespace
{
struct Types
{
    qdParameterTypeSquared time { "%.0f", "ms", 1.0f, 4000.0f };
    qdParameterTypeString unused2 { "16|8T|16D|8|4T|8D|4|2T|4D|2|1T|3/4|4/4|5/4|6/4|7/4|8/4", -1 };
    qdParameterTypeFloat speed { "%.1f", "ips", 0.0f, 15.0f };
    qdParameterTypeExp lowpass { 1000.0f, 16000.0f, "Hz", nullptr };
    qdParameterTypeExp highpass { 20.0f, 2000.0f, "Hz", nullptr };
    qdParameterTypeExp flutRate { 10.0f, 1000.0f, "Hz", nullptr };
    qdParameterTypeLfoRate wowRate { 0.1f, 20.0f, "Hz" };
    qdParameterTypeString preset { "Single|Swing|Panning|Chaos|Space Echo", -1 };

    // lowpass stands before highpass here but after it in the table, hence own (5) on the Low Cut
    // row and own (4) on the High Cut row. unused2 holds place 2, which keeps speed at own (3).
    const qdParameterType* const list[8] { &time, &unused2, &speed, &lowpass, &highpass, &flutRate, &wowRate, &preset };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Rows 13 to 32 are four taps of five rows each: switch, delay, mix, pan, feedback. Tap n
    // starts at row 13 + 5 * (n - 1), so tap 3 starts at 23. Tap delays use E (3), the type of the
    // Mix row, and not the millisecond type of the Time row. Their defaults rise by 0.25 per tap,
    // and tap 4 is the one tap whose switch defaults to 1.0.
    static const T4ParameterInfo rows[] {
        row (0, "Sync", "Sync", 0.0f, E (1)),
        row (1, "Time", "Delay", 0.25f, own (1)),
        row (2, "Speed", "Tape Speed", 1.0f, own (3)),
        row (3, "Input", "Tape Input", 0.5f, E (7)),
        row (4, "Output", "Tape Output", 0.5f, E (7)),
        row (5, "Feedback", "Feedback", 0.5f, E (3)),
        row (6, "Highpass", "Low Cut", 0.5f, own (5)),
        row (7, "Lowpass", "High Cut", 0.75f, own (4)),
        row (8, "FlutRate", "Flutter Rate", 0.5f, own (6)),
        row (9, "Flutter", "Flutter Depth", 0.5f, E (3)),
        row (10, "WowRate", "Wow Rate", 0.5f, own (7)),
        row (11, "Wow", "Wow Depth", 0.0f, E (3)),
        row (12, "Mix", "Mix", 0.5f, E (3)),
        row (13, "On1", "Tap 1", 0.0f, E (1)),
        row (14, "Del1", "Tap 1 Delay", 0.25f, E (3)),
        row (15, "Mix1", "Tap 1 Mix", 1.0f, E (6)),
        row (16, "Pan1", "Tap 1 Pan", 0.5f, E (11)),
        row (17, "Fbk1", "Tap 1 Feedback", 0.5f, E (4)),
        row (18, "On2", "Tap 2", 0.0f, E (1)),
        row (19, "Del2", "Tap 2 Delay", 0.5f, E (3)),
        row (20, "Mix2", "Tap 2 Mix", 1.0f, E (6)),
        row (21, "Pan2", "Tap 2 Pan", 0.5f, E (11)),
        row (22, "Fbk2", "Tap 2 Feedback", 0.5f, E (4)),
        row (23, "On3", "Tap 3", 0.0f, E (1)),
        row (24, "Del3", "Tap 3 Delay", 0.75f, E (3)),
        row (25, "Mix3", "Tap 3 Mix", 1.0f, E (6)),
        row (26, "Pan3", "Tap 3 Pan", 0.5f, E (11)),
        row (27, "Fbk3", "Tap 3 Feedback", 0.5f, E (4)),
        row (28, "On4", "Tap 4", 1.0f, E (1)),
        row (29, "Del4", "Tap 4 Delay", 1.0f, E (3)),
        row (30, "Mix4", "Tap 4 Mix", 1.0f, E (6)),
        row (31, "Pan4", "Tap 4 Pan", 0.5f, E (11)),
        row (32, "Fbk4", "Tap 4 Feedback", 1.0f, E (4)),
        row (33, "Preset", "Preset", 0.0f, own (8)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace tapeDelay

constinit const SourceGroup tapeDelayGroup { 79, "TapeDelay", &tapeDelay::types, &tapeDelay::tables };
} // namespace Halden::T4M::catalogue
