/*
 * Describes a single gain parameter, built from the first of two local types and returned as a
 * one-row table.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Gain.
namespace Halden::T4M::catalogue
{
namespace gain
{
namespace
{
struct Types
{
    Gain::qdParameterTypeMixerFader vol { "%.2f", "dB", -100.0f, 24.0f };
    qdParameterTypedB unused2 { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };

    const qdParameterType* const list[2] { &vol, &unused2 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        // 0.8064516 is 100 / 124, the place of 0 dB on a linear scale from -100 to 24; new bounds
        // for vol call for a new value here.
        row (0, "Vol", "Gain", 0.8064516f, own (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace gain

constinit const SourceGroup gainGroup { 98, "Gain", &gain::types, &gain::tables };
} // namespace Halden::T4M::catalogue
