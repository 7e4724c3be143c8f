/*
 * Describes a resonant body's four parameters as one table, three of them sharing a single
 * percentage type. tables() fetches the type list first, because the rows take their type pointers
 * from it.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Resonant body model (formant, damping, inharmonicity, content).
namespace Halden::T4M::catalogue
{
namespace modalBody
{
namespace
{
struct Types
{
    qdParameterTypePercent formant { "%.0f", "%", 0.0f, 100.0f };

    const qdParameterType* const list[1] { &formant };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Numbering starts at 1, so own (1) is list[0]. Changing that one range changes Formant,
    // Damping and Inharmonic together.
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        row (0, "Formant", "Formant", 0.5f, own (1), 0, "e.g. Body size"),
        row (1, "Damping", "Damping", 0.95f, own (1), 0, "e.g. String thickness"),
        row (2, "Inharmonic", "Inharmonic", 0.0f, own (1), 0, "Harmonic stretch amount"),
        inGroup (textGroup, row (3, "Content", nullptr, 0.0f, nullptr)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace modalBody

constinit const SourceGroup modalBodyGroup { 24, "ModalBody", &modalBody::types, &modalBody::tables };
} // namespace Halden::T4M::catalogue
