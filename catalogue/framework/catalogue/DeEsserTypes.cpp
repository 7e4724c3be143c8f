/*
 * Provides the five types and four rows of the de-esser group. The catalogue reaches them through
 * the two function pointers in the group record; calling tables() also builds the types, so either
 * may be called first.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// De-esser: key listen, tune, threshold and pressure.
namespace Halden::T4M::catalogue
{
namespace deEsser
{
namespace
{
struct Types
{
    qdParameterTypeExp frequency { 1000.0f, 16000.0f, "Hz", nullptr };
    qdParameterTypeFloat threshold { "%.1f", "dB", -60.0f, 0.0f };
    qdParameterTypeExp attack { 0.00001f, 0.1f, "s", nullptr };
    qdParameterTypeExp release { 0.001f, 1.0f, "s", nullptr };
    qdParameterTypeFloat pressure { "%.1f", "dB", 0.0f, 20.0f };

    // The table asks for pressure as own (5). Removing attack or release would move pressure to a
    // lower number and leave own (5) null, with no compile error.
    const qdParameterType* const list[5] { &frequency, &threshold, &attack, &release, &pressure };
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
        row (0, "Mode", "Key Listen", 0.0f, E (1)),
        row (1, "Freq", "Tune", 0.5f, own (1)),
        row (2, "Thresh", "Threshold", 0.5f, own (2)),
        row (3, "Pressure", "Pressure", 0.0f, own (5)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace deEsser

constinit const SourceGroup deEsserGroup { 39, "DeEsser", &deEsser::types, &deEsser::tables };
} // namespace Halden::T4M::catalogue
