/*
 * Describes the parameters of a sample player in nine rows. The first five are numeric and use
 * only the group's own four types, so the standard list is not needed. The last four are placed in
 * textGroup and have neither label nor type.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Sample playback (level, start, speed, pitch, content and slice rows).
namespace Halden::T4M::catalogue
{
namespace samplePlayer
{
namespace
{
struct Types
{
    qdParameterTypedB level { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };
    qdParameterTypePercent start { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeExp speed { 10.0f, 1000.0f, "%", "%.0f" };
    qdParameterTypeFloat pitch { "%+.2f", "semi", -24.0f, 24.0f };

    const qdParameterType* const list[4] { &level, &start, &speed, &pitch };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // VelPitch borrows the percent type of Start. Anything that walks this table must expect a
    // null label and a null type in rows 5 to 8. On an exponential scale the speed's 0.5 is the
    // geometric mean of 10 and 1000, 100 %, and on a linear scale the pitch's 0.5 is 0 semitones.
    static const T4ParameterInfo rows[] {
        row (0, "Level", "Level", 0.5f, own (1)),
        row (1, "Start", "Start", 0.0f, own (2)),
        row (2, "Speed", "Speed", 0.5f, own (3)),
        row (3, "Pitch", "Pitch", 0.5f, own (4)),
        row (4, "VelPitch", "Velocity To Pitch", 0.5f, own (2)),
        inGroup (textGroup, row (5, "Content", nullptr, 0.0f, nullptr)),
        inGroup (textGroup, row (6, "Pos_000", nullptr, 0.0f, nullptr)),
        inGroup (textGroup, row (7, "Fade000", nullptr, 0.0f, nullptr)),
        inGroup (textGroup, row (8, "Name000", nullptr, 0.0f, nullptr)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace samplePlayer

constinit const SourceGroup samplePlayerGroup { 26, "SamplePlayer", &samplePlayer::types, &samplePlayer::tables };
} // namespace Halden::T4M::catalogue
