/*
 * Supplies the catalogue with a single string type over the modulation-destination list, built on
 * first use, and no parameter tables.
 */
#include "dsp/framework/IntParameterTypes.h"
#include "dsp/framework/catalogue/CatalogueRows.h"
#include "dsp/framework/catalogue/ModDestinationLists.h"
#include "dsp/framework/catalogue/SourceGroups.h"

// One modulation-destination list.
namespace Halden::T4M::catalogue
{
namespace
{
namespace modDestinations2Source
{
struct Types
{
    qdParameterTypeString destination { modDestinationList, -1 };

    const qdParameterType* const list[1] { &destination };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Builds the type object even when only the tables are asked for; the result is not needed, as
    // no row refers to it.
    types();
    return {};
}
} // namespace modDestinations2Source
} // namespace

constinit const SourceGroup modDestinations2Group { 27, "ModDestinations2", &modDestinations2Source::types,
                                                    &modDestinations2Source::tables };
} // namespace Halden::T4M::catalogue
