/*
 * Provides the attack and release times of an envelope detector as a table of two rows, each with
 * its own type and no use of the standard effect list.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Attack and release pair of an envelope detector.
namespace Halden::T4M::catalogue
{
namespace envelopeDetector
{
namespace
{
struct Types
{
    // Times are held in seconds, so this range runs from 10 microseconds to 1 second, and the
    // release below from 1 millisecond to 10 seconds.
    qdParameterTypeExp attack { 0.00001f, 1.0f, "s", nullptr };
    qdParameterTypeExp release { 0.001f, 10.0f, "s", nullptr };

    const qdParameterType* const list[2] { &attack, &release };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "Attack", "Attack", 0.5f, own (1)),
        row (1, "Release", "Release", 0.75f, own (2)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace envelopeDetector

constinit const SourceGroup envelopeDetectorGroup { 66, "EnvelopeDetector", &envelopeDetector::types,
                                                    &envelopeDetector::tables };
} // namespace Halden::T4M::catalogue
