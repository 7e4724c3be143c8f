/*
 * Describes nineteen grain-repeater parameters in a single table. Rate, length, direction, pitch
 * and delay times have types of their own here, while switches, plain amounts and cut filters
 * borrow standard effect types. tables() looks both kinds up by number on its first call, and
 * later calls return the same table.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Grain repeater (direction, probability, pitch quantize, delay).
namespace Halden::T4M::catalogue
{
namespace granulator
{
namespace
{
struct Types
{
    qdParameterTypeExp rate { 1.0f, 100.0f, "Hz", nullptr };
    qdParameterTypeSquared length { "%.1f", "%", 0.0f, 800.0f };
    qdParameterTypeString direction { "Forwards|Reverse|Alternating|Random", -1 };
    qdParameterTypeFloat pitch { "%+.2f", "semi", -12.0f, 12.0f };
    qdParameterTypeSquared randomPitch { "%.1f", "%", 0.0f, 100.0f };
    qdParameterTypeString pitchQuantize { "Off|1 semi|2 semi|Major|Minor|Fifths|Octaves", -1 };
    // Delay and FeedbackDelay share this type, up to 4000 ms.
    qdParameterTypeSquared delay { "%.0f", "ms", 0.0f, 4000.0f };
    // RandomDelay and AltDelay share this one, whose limit is half that of delay.
    qdParameterTypeSquared randomDelay { "%.0f", "ms", 0.0f, 2000.0f };

    // The rows use these numbers in the order listed, with 7 and 8 used twice. A type inserted in
    // the middle renumbers those after it, and their own () calls must follow.
    const qdParameterType* const list[8] { &rate,        &length,        &direction, &pitch,
                                           &randomPitch, &pitchQuantize, &delay,     &randomDelay };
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
        // Two rows show the label Sync, this one and index 10; their ids, RateSync and DelaySync,
        // tell them apart.
        row (0, "RateSync", "Sync", 0.0f, E (1)),
        row (1, "Rate", "Rate", 0.5f, own (1)),
        row (2, "Length", "Length", 0.5f, own (2)),
        row (3, "Attack", "Attack", 0.5f, E (3)),
        row (4, "Direction", "Direction", 0.0f, own (3)),
        row (5, "Probability", "Probability", 1.0f, E (3)),
        row (6, "RandomPan", "Random Pan", 0.0f, E (3)),
        row (7, "Pitch", "Pitch", 0.5f, own (4)),
        row (8, "RandomPitch", "Random Pitch", 0.0f, own (5)),
        row (9, "PitchQuantize", "Pitch Quantize", 0.0f, own (6)),
        row (10, "DelaySync", "Sync", 0.0f, E (1)),
        row (11, "Delay", "Delay", 0.0f, own (7)),
        row (12, "RandomDelay", "Random Delay", 0.0f, own (8)),
        row (13, "AltDelay", "Alternating Delay", 0.0f, own (8)),
        row (14, "Feedback", "Feedback", 0.0f, E (3)),
        row (15, "FeedbackDelay", "Feedback Delay", 0.0f, own (7)),
        row (16, "LowCut", "Low Cut", 0.0f, E (13)),
        row (17, "HighCut", "High Cut", 1.0f, E (14)),
        row (18, "Mix", "Mix", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace granulator

constinit const SourceGroup granulatorGroup { 53, "Granulator", &granulator::types, &granulator::tables };
} // namespace Halden::T4M::catalogue
