/*
 * Supplies three envelope-time parameter types, all in seconds from zero but with different upper
 * limits, and registers them as a group that has types but no parameter tables.
 */
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Envelope-time types of the sampler part.
namespace Halden::T4M::catalogue
{
namespace envelopeTime
{
namespace
{
struct Types
{
    T4EnvelopeTime time { "%.2f", "s", 0.0f, 100.0f };
    T4EnvelopeTime shortTime { "%.2f", "s", 0.0f, 30.0f };
    T4EnvelopeTimeSync syncedTime { "%.2f", "s", 0.0f, 800.0f };

    const qdParameterType* const list[3] { &time, &shortTime, &syncedTime };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Called for its effect alone, so asking for tables also reaches the types.
    types();
    return {};
}
} // namespace
} // namespace envelopeTime

constinit const SourceGroup envelopeTimeGroup { 121, "T4EnvelopeTime", &envelopeTime::types, &envelopeTime::tables };
} // namespace Halden::T4M::catalogue
