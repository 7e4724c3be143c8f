/*
 * Describes a stereo width effect with seven parameter rows, six of them on standard effect types.
 * Width, Low, Mid and High share E (5), while Delay uses a type from this file. The constant group
 * stores types and tables as function pointers, so the types declared here are not built until one
 * of the two is called.
 */
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Stereo width.
namespace Halden::T4M::catalogue
{
namespace stereoWidth
{
namespace
{
struct Types
{
    qdParameterTypeSquared delay { "%.1f", "ms", 0.0f, 8.0f };
    qdParameterTypeExp unused2 { 63.0f, 16000.0f, "Hz", nullptr };
    StereoWidth::qdParameterTypeWidthAllpass unused3 { 63.0f, 16000.0f, "Hz", nullptr };

    // delay has to stay first, because own (1) in the Delay row is a position and not a name.
    const qdParameterType* const list[3] { &delay, &unused2, &unused3 };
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
        row (0, "Width", "Width", 0.5f, E (5)),       row (1, "Low", "Low", 0.5f, E (5)),
        row (2, "Mid", "Mid", 0.5f, E (5)),           row (3, "High", "High", 0.5f, E (5)),
        row (4, "Delay", "Delay", 0.0f, own (1)),     row (5, "LevelTrim", "Level Trim", 0.5f, E (7)),
        row (6, "PanTrim", "Pan Trim", 0.5f, E (11)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace stereoWidth

constinit const SourceGroup stereoWidthGroup { 74, "StereoWidth", &stereoWidth::types, &stereoWidth::tables };
} // namespace Halden::T4M::catalogue
