/*
 * Supplies eleven parameters: six switches, an intensity, a gain, two filter cutoffs and a width.
 * The gain and the cutoffs use types built here, and the rest use shared effect types. The rows
 * are filled on the first call to tables(), after both type lists have been fetched.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Master section of the lo-fi effect family: the other sections' switches and global controls.
namespace Halden::T4M::catalogue
{
namespace tinctorMKII
{
namespace
{
struct Types
{
    qdParameterTypedB gain { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };
    TinctorMKII::qdParameterTypeHP highPass { 20.0f, 6000.0f, "Hz", "%.0f" };
    // This range overlaps that of highPass between 200 and 6000 Hz, so the high-pass can be set
    // above the low-pass, which leaves little of the signal.
    TinctorMKII::qdParameterTypeLP lowPass { 200.0f, 20000.0f, "Hz", "%.0f" };

    const qdParameterType* const list[3] { &gain, &highPass, &lowPass };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // The filter defaults sit at opposite ends: 0.0 for the high-pass, whose lower bound is 20 Hz,
    // and 1.0 for the low-pass, whose upper bound is 20000 Hz.
    static const T4ParameterInfo rows[] {
        row (0, "VibOn", "Pitch Mods On", 0.0f, E (1)),         row (1, "DistOn", "Distortion On", 0.0f, E (1)),
        row (2, "DigitalOn", "Digital Mods On", 0.0f, E (1)),   row (3, "NoiseOn", "Vinyl Noise On", 0.0f, E (1)),
        row (4, "VolOn", "Volume Mods On", 0.0f, E (1)),        row (5, "EQOn", "Timbre Mods On", 0.0f, E (1)),
        row (6, "GlobalDepth", "Intensity", 1.0f, E (3)),       row (7, "GlobalGain", "Global Gain", 0.707f, own (1)),
        row (8, "GlobalHP", "Global High-Pass", 0.0f, own (2)), row (9, "GloablLP", "Global Low-Pass", 1.0f, own (3)),
        row (10, "GlobalWidth", "Global Width", 0.5f, E (5)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace tinctorMKII

constinit const SourceGroup tinctorMKIIGroup { 112, "TinctorMKII", &tinctorMKII::types, &tinctorMKII::tables };
} // namespace Halden::T4M::catalogue
