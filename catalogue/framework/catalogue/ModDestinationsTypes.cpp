/*
 * Offers the shared modulation-destination text as a one-entry type list beside an empty table
 * list, under a group number and name of its own.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/ModDestinationLists.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// One modulation-destination list.
namespace Halden::T4M::catalogue
{
namespace modDestinations
{
namespace
{
struct Types
{
    qdParameterTypeString destination { modDestinationList, -1 };

    // Stores the address of a sibling member, so a copied Types would still point into the
    // original object.
    const qdParameterType* const list[1] { &destination };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    types();
    return {};
}
} // namespace
} // namespace modDestinations

constinit const SourceGroup modDestinationsGroup { 25, "ModDestinations", &modDestinations::types,
                                                   &modDestinations::tables };
} // namespace Halden::T4M::catalogue
