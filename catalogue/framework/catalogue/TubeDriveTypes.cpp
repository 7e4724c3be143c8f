/*
 * Describes four drive parameters, of which headroom alone needs a type built here; the rest take
 * shared effect types by number.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Tube drive.
namespace Halden::T4M::catalogue
{
namespace tubeDrive
{
namespace
{
struct Types
{
    qdParameterTypeFloat headroom { "%+.1f", "dB", -30.0f, 0.0f };

    const qdParameterType* const list[1] { &headroom };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Filled once, on the first call. The numbered lists above are made again on each call, but
    // later calls do not read them, so a change to a type list after that would not reach the
    // rows.
    static const T4ParameterInfo rows[] {
        row (0, "Drive", "Drive", 0.0f, E (3)),
        row (1, "Headroom", "Headroom", 0.5f, own (1)),
        row (2, "Saturation", "Saturation", 0.5f, E (3)),
        row (3, "Output", "Output", 0.5f, E (8)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace tubeDrive

constinit const SourceGroup tubeDriveGroup { 82, "TubeDrive", &tubeDrive::types, &tubeDrive::tables };
} // namespace Halden::T4M::catalogue
