/*
 * Describes an ensemble effect with six parameters, of which the speed alone needs a type of its
 * own. The other five take the standard percentage or switch, so tables() combines both type lists
 * before it fills its rows.
 */
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Ensemble (speed, depth, intensity, spread).
namespace Halden::T4M::catalogue
{
namespace ensemble
{
namespace
{
struct Types
{
    qdParameterTypeFloat speed { "%.2f", "Hz", 0.1f, 1.0f };

    // A list of one keeps the same form as in larger sections; own (1) is its single valid number.
    const qdParameterType* const list[1] { &speed };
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
        row (0, "Speed", "Speed", 0.5f, own (1)),
        row (1, "Depth", "Depth", 0.5f, E (3)),
        row (2, "Intensity", "Intensity", 0.5f, E (3)),
        row (3, "Spread", "Stereo Spread", 0.5f, E (3)),
        row (4, "Mix", "Mix", 1.0f, E (3)),
        row (5, "MonoMode", "MonoMode", 0.0f, E (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace ensemble

constinit const SourceGroup ensembleGroup { 41, "Ensemble", &ensemble::types, &ensemble::tables };
} // namespace Halden::T4M::catalogue
