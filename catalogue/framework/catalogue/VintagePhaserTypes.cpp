/*
 * Describes the phaser's controls as data: seven rows, each joining an index, an id, a label and a
 * starting fraction to a parameter type. types() exposes the group's own type objects, and
 * tables() picks from those and from the standard effect types by one-based number, so own (4) is
 * the fourth list entry, model. The group object at the end ties both functions to a number and a
 * name.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Phaser with vintage models.
namespace Halden::T4M::catalogue
{
namespace vintagePhaser
{
namespace
{
struct Types
{
    qdParameterTypeExp rate { 0.1f, 10.0f, "Hz", "%.2f" };
    qdParameterTypeExp unused2 { 25.0f, 400.0f, "%", "%.0f" };
    qdParameterTypeString offsetType { "Phase|Rate", -1 };
    // Row 5 holds 0.67; taken as a fraction of the last index, 3, that is 2.01, nearest to entry
    // 2, Ninety. Adding a name would move it.
    qdParameterTypeString model { "Vibe|Stone|Ninety|Tron", -1 };

    const qdParameterType* const list[4] { &rate, &unused2, &offsetType, &model };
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
        row (0, "Rate", "Rate", 0.5f, own (1)),
        row (1, "Depth", "Depth", 0.5f, E (3)),
        row (2, "Feedback", "Feedback", 0.0f, E (3)),
        row (3, "Offset", "Offset", 0.5f, E (10)),
        row (4, "OffsetType", "Offset Type", 0.0f, own (3)),
        row (5, "Model", "Model", 0.67f, own (4)),
        row (6, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace vintagePhaser

constinit const SourceGroup vintagePhaserGroup { 87, "VintagePhaser", &vintagePhaser::types, &vintagePhaser::tables };
} // namespace Halden::T4M::catalogue
