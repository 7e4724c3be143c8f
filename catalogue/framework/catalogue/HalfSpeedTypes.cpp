/*
 * Supplies the half-speed effect's parameter types and its one parameter table. types() hands out
 * the list held in a shared Types object, and tables() picks from that list by 1-based number,
 * taking common types from standardEffectTypes(). The group constant at the end joins both
 * functions, so the work happens when one of them is called.
 */
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Half-speed loop.
namespace Halden::T4M::catalogue
{
namespace halfSpeed
{
namespace
{
struct Types
{
    // Fifteen choices in rising length. The row default 0.77 lands on entry 11 counted from 0, "1
    // Bar", whether it is scaled over 14 steps and rounded or over 15 and cut.
    qdParameterTypeString loopLength {
        "1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|1/2T|1/4D|1/2|3/4|1 Bar|1.5 Bars|2 Bars|4 Bars", -1
    };
    qdParameterTypeString mode { "*1.5|*2|*4", -1 };
    qdParameterTypeString fadeInTime { "Hard|Soft|1/16|1/8|1/4|1/2|1 Bar|2 Bars|4 Bars", -1 };
    qdParameterTypeExp smooth { 1.0f, 200.0f, "ms", nullptr };
    HalfSpeed::qdParameterTypeFilterLP_withOff lpf { 20.0f, 20000.0f, "Hz", nullptr };
    HalfSpeed::qdParameterTypeFilterHP_withOff hpf { 20.0f, 20000.0f, "Hz", nullptr };

    // Position fixes the number own() takes: lpf is 5 and hpf is 6, so the HPF row asks for 6 and
    // the LPF row for 5.
    const qdParameterType* const list[6] { &loopLength, &mode, &fadeInTime, &smooth, &lpf, &hpf };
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
        row (0, "On", "On", 1.0f, E (1)),
        row (1, "LoopLength", "LoopLength", 0.77f, own (1)),
        row (2, "Mode", "Mode", 0.5f, own (2)),
        row (3, "FadeInTime", "Fade In", 0.0f, own (3)),
        row (4, "FadeOutTime", "Fade Out", 0.0f, own (3)),
        row (5, "Smooth", "Loop Fade", 0.3f, own (4)),
        row (6, "HPF", "HPF", 0.0f, own (6)),
        row (7, "LPF", "LPF", 1.0f, own (5)),
        row (8, "Band", "Band", 0.0f, E (1)),
        row (9, "Mix", "Mix", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace halfSpeed

constinit const SourceGroup halfSpeedGroup { 103, "HalfSpeed", &halfSpeed::types, &halfSpeed::tables };
} // namespace Halden::T4M::catalogue
