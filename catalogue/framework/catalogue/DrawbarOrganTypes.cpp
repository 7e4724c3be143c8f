/*
 * Describes the organ's twelve parameters: nine drawbars, two further controls and one text entry.
 * The rows draw on this section's own three types and need no standard effect types, so changes to
 * the shared list do not reach this table.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Drawbar organ (nine drawbars, leakage, key click).
namespace Halden::T4M::catalogue
{
namespace drawbarOrgan
{
namespace
{
struct Types
{
    // Despite the number in its name, this type serves all nine drawbar rows, so a new range would
    // apply to each of them.
    qdParameterTypeInt drawbar1 { "%d", nullptr, 0, 8 };
    qdParameterTypePercent leakage { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeOnOff keyClick { "%d", nullptr, 0, 1 };

    const qdParameterType* const list[3] { &drawbar1, &leakage, &keyClick };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // Drawbar3 starts at 1.0, the top of its range and so position 8, while the other eight start
    // at 0. The last row has neither a label nor a type, so code that walks this table must check
    // both pointers before using them.
    static const T4ParameterInfo rows[] {
        row (0, "Drawbar1", "16'", 0.0f, own (1)),
        row (1, "Drawbar2", "5 1/3'", 0.0f, own (1)),
        row (2, "Drawbar3", "8'", 1.0f, own (1)),
        row (3, "Drawbar4", "4'", 0.0f, own (1)),
        row (4, "Drawbar5", "2 2/3'", 0.0f, own (1)),
        row (5, "Drawbar6", "2'", 0.0f, own (1)),
        row (6, "Drawbar7", "1 3/5'", 0.0f, own (1)),
        row (7, "Drawbar8", "1 1/3'", 0.0f, own (1)),
        row (8, "Drawbar9", "1'", 0.0f, own (1)),
        row (9, "Leakage", "Leakage", 0.0f, own (2)),
        row (10, "KeyClick", "Key Click", 0.0f, own (3)),
        inGroup (textGroup, row (11, "Content", nullptr, 0.0f, nullptr)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace drawbarOrgan

constinit const SourceGroup drawbarOrganGroup { 29, "DrawbarOrgan", &drawbarOrgan::types, &drawbarOrgan::tables };
} // namespace Halden::T4M::catalogue
