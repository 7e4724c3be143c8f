/*
 * Lays out eleven parameters over three types of its own and a few shared ones. tables() joins
 * them by number on its first call and returns the same rows afterwards.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Transient shaper.
namespace Halden::T4M::catalogue
{
namespace transientShaper
{
namespace
{
struct Types
{
    // Serves the fast, slow and smoothing rows as own (1). It covers four decades, from 10
    // microseconds to 0.1 s; on a geometric scale the 0.5 default is 1 ms and 0.8 is about 15.8
    // ms.
    qdParameterTypeExp envelopeTime { 0.00001f, 0.1f, "s", nullptr };
    // The range starts at 0, which a geometric scale cannot do because it multiplies up from its
    // lowest value.
    qdParameterTypeFloat highPass { "%.0f", "Hz", 0.0f, 2000.0f };
    qdParameterTypeCutBoost output { "%+.1f", "dB", -20.0f, 20.0f };

    const qdParameterType* const list[3] { &envelopeTime, &highPass, &output };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Rows 8 and 10 carry the same label and type, so the name or the row number has to tell them
    // apart.
    static const T4ParameterInfo rows[] {
        row (0, "Attack", "Attack", 0.5f, E (4)),
        row (1, "AttackLength", "Attack Shape", 0.5f, E (3)),
        row (2, "Sustain", "Sustain", 0.5f, E (4)),
        row (3, "Output", "Output", 0.5f, own (3)),
        row (4, "Limit", "Limit", 1.0f, E (1)),
        row (5, "FastEnv", "Fast Env", 0.5f, own (1)),
        row (6, "SlowEnv", "Slow Env", 0.8f, own (1)),
        row (7, "Smooth", "Smooth", 0.8f, own (1)),
        row (8, "HPFilterCutoff", "HP Filter", 0.5f, own (2)),
        row (9, "Curve", "Curve", 0.35f, E (3)),
        row (10, "SustainHPFilterCutoff", "HP Filter", 0.05f, own (2)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace transientShaper

constinit const SourceGroup transientShaperGroup { 99, "TransientShaper", &transientShaper::types,
                                                   &transientShaper::tables };
} // namespace Halden::T4M::catalogue
