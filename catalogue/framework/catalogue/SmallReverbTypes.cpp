/*
 * Describes a reverb as three value types and six parameter rows, both reached through the group
 * constant. The rows use two numberings, own for this file's list and E for the standard effect
 * types, so the same number picks from different lists.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Reverb (pre-delay, time, low cut, diffusion).
namespace Halden::T4M::catalogue
{
namespace smallReverb
{
namespace
{
struct Types
{
    qdParameterTypeSquared preDelay { "%.0f", "ms", 0.0f, 250.0f };
    // Exp types take their limits first, then unit and format, whereas the Squared type above
    // takes format and unit before its limits.
    qdParameterTypeExp revTime { 1.0f, 10.0f, "s", "%.1f" };
    qdParameterTypeExp unused3 { 1000.0f, 10000.0f, "Hz", nullptr };

    const qdParameterType* const list[3] { &preDelay, &revTime, &unused3 };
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
        row (0, "PreDelay", "Pre Delay", 0.1f, own (1)), row (1, "RevTime", "Time", 0.6f, own (2)),
        row (2, "LowCut", "Low Cut", 0.5f, E (13)),      row (3, "Diffusion", "Diffusion", 1.0f, E (3)),
        row (4, "Width", "Width", 0.0f, E (3)),          row (5, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace smallReverb

constinit const SourceGroup smallReverbGroup { 69, "SmallReverb", &smallReverb::types, &smallReverb::tables };
} // namespace Halden::T4M::catalogue
