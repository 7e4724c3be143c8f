/*
 * Publishes a single choice type over the shared modulation-destination text: types() hands out
 * its address, and tables() contributes no rows.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/ModDestinationLists.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// One modulation-destination list.
namespace Halden::T4M::catalogue
{
namespace modDestinations2
{
namespace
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
    // Called for its effect alone: asking for the tables first still gets the choice type built,
    // although the table list that comes back is empty.
    types();
    return {};
}
} // namespace
} // namespace modDestinations2

constinit const SourceGroup modDestinations2Group { 27, "ModDestinations2", &modDestinations2::types,
                                                    &modDestinations2::tables };
} // namespace Halden::T4M::catalogue
