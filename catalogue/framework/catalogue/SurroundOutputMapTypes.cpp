/*
 * Lets six outputs each choose a surround channel from one name list, which the rows share as own
 * (1), so an edit to the names affects all six.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Assignment of six outputs to surround channels.
namespace Halden::T4M::catalogue
{
namespace surroundOutputMap
{
namespace
{
struct Types
{
    qdParameterTypeString outL { "Off|Left|Right|Ls|Rs|Center|LFE", -1 };

    const qdParameterType* const list[1] { &outL };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // Seven names spaced evenly from 0 to 1 lie 1/6 apart, and the rows step through them: 1/6 is
    // Left, 2/6 is Right, and so on up to 1.0 for LFE. Adding a name changes the spacing, so these
    // values would have to be worked out again.
    static const T4ParameterInfo rows[] {
        row (0, "OutL", "Left", 0.16666667f, own (1)),    row (1, "OutR", "Right", 0.33333334f, own (1)),
        row (2, "OutLs", "Left Surround", 0.5f, own (1)), row (3, "OutRs", "Right Surround", 0.6666667f, own (1)),
        row (4, "OutC", "Center", 0.8333333f, own (1)),   row (5, "OutLFE", "LFE", 1.0f, own (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace surroundOutputMap

constinit const SourceGroup surroundOutputMapGroup { 34, "SurroundOutputMap", &surroundOutputMap::types,
                                                     &surroundOutputMap::tables };
} // namespace Halden::T4M::catalogue
