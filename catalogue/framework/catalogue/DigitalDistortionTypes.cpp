/*
 * Describes one effect's parameters as data: type objects that hold ranges and units, and twelve
 * rows that tie an id, a label and a default to a type. Callers reach both through the group at
 * the end, which stores the addresses of the two functions. tables() calls types() first, because
 * the rows pick their types by position in that list. The rows are built on the first call of
 * tables() and reused afterwards.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Digital section of the lo-fi effect family.
namespace Halden::T4M::catalogue
{
namespace digitalDistortion
{
namespace
{
struct Types
{
    qdParameterTypeExp inputHighPass { 10.0f, 10000.0f, "Hz", nullptr };
    qdParameterTypeExp inputLowPass { 100.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp wetLowPass { 1000.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp band1 { 200.0f, 14000.0f, "Hz", nullptr };
    qdParameterTypeExp band2 { 200.0f, 14000.0f, "Hz", nullptr };
    qdParameterTypeExp band3 { 500.0f, 14000.0f, "Hz", nullptr };
    qdParameterTypeExp band4 { 2000.0f, 20000.0f, "Hz", nullptr };
    // This range and the next one run downwards, from 20000 to 1000 and from 16 to 2, so code that
    // reads them must not take the first bound for the smaller one.
    DigitalDistortion::qdParameterTypeRate rate { 20000.0f, 1000.0f, "Hz", nullptr };
    DigitalDistortion::qdParameterTypeBits bits { "%.2f", "bit", 16.0f, 2.0f };

    // Numbers passed to own () count from 1 in this order, so own (9) is bits, the ninth and last
    // entry. Inserting or moving an entry changes what the rows point at.
    const qdParameterType* const list[9] { &inputHighPass, &inputLowPass, &wetLowPass, &band1, &band2,
                                           &band3,         &band4,        &rate,       &bits };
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
        row (0, "DigitalDepth", "Depth", 0.0f, E (3)),
        row (1, "DigitalVary", "Vary", 0.0f, E (3)),
        row (2, "DigitalBits", "Bits", 0.5f, own (9)),
        row (3, "DigitalRate", "Rate", 0.5f, own (8)),
        row (4, "DigitalStutter", "Glitch", 0.3f, E (3)),
        row (5, "DigitalStutterLen", "Glitch Length", 0.5f, E (3)),
        row (6, "DigitalInputHP", "Input HP", 0.0f, own (1)),
        row (7, "DigitalInputLP", "Input LP", 1.0f, own (2)),
        row (8, "DigitalWetLP", "Smooth", 0.9f, own (3)),
        row (9, "DigitalEnv", "Env", 1.0f, E (3)),
        row (10, "DigitalStereo", "Stereo", 1.0f, E (3)),
        row (11, "DigitalDepthOffset", "Depth Offset", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace digitalDistortion

constinit const SourceGroup digitalDistortionGroup { 108, "DigitalDistortion", &digitalDistortion::types,
                                                     &digitalDistortion::tables };
} // namespace Halden::T4M::catalogue
