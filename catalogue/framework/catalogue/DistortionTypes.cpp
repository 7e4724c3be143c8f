/*
 * Sets out the parameters of a three-mode distortion as nine rows over three types of its own and
 * several standard effect types. tables() numbers both type lists from 1 and fills the rows on its
 * first call, and the group publishes the two functions.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Distortion with hard, soft and wrapping curves.
namespace Halden::T4M::catalogue
{
namespace distortion
{
namespace
{
struct Types
{
    qdParameterTypeString mode { "Hard|Soft|Wrap", -1 };
    qdParameterTypeSquared drive { "%.0f", "dB", 0.0f, 60.0f };
    qdParameterTypeFloat headroom { "%.1f", "dB FS", -20.0f, 0.0f };

    const qdParameterType* const list[3] { &mode, &drive, &headroom };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Ids and labels can differ: Headroom is shown as Threshold and Bias as Edge, so a lookup has
    // to use the right one of the two. In the type column, own (2) is drive with 0 to 60 dB,
    // whereas E (4) is the standard percentage from -100 to 100, whose centre is the 0.5 default.
    static const T4ParameterInfo rows[] {
        row (0, "Mode", "Mode", 0.0f, own (1), 2),
        row (1, "PreShape", "Pre-Shape", 0.5f, E (4)),
        row (2, "Drive", "Drive", 0.5f, own (2)),
        row (3, "Headroom", "Threshold", 0.5f, own (3)),
        row (4, "Bias", "Edge", 0.0f, E (3), 0, "Adjust dc bias for asymetric clipping"),
        row (5, "HighCut", "High Cut", 1.0f, E (14)),
        row (6, "Output", "Output", 1.0f, E (3)),
        row (7, "Stereo", "Stereo", 0.0f, E (1)),
        row (8, "Mix", "Mix", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace distortion

constinit const SourceGroup distortionGroup { 42, "Distortion", &distortion::types, &distortion::tables };
} // namespace Halden::T4M::catalogue
