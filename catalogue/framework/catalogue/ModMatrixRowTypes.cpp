/*
 * Builds the nine value types of a modulation-matrix row: choice lists for the routing, and
 * numeric ranges for the amounts. Types constructs them and gathers their addresses in list, which
 * types() returns. No rows are described here, so tables() only triggers the build and returns an
 * empty list.
 */
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Modulation-matrix row types: sources, modifiers, destinations, curves and ranges.
namespace Halden::T4M::catalogue
{
namespace modMatrixRow
{
namespace
{
// A macro rather than a constant, because adjacent string literals join only at compile time and
// modifier appends more text to it. It yields 33 entries, indices 0 to 32, so the first extra
// modifier, "Switch", lands on index 33. Adding a source here moves the extra modifiers up.
#define VANTOR_MOD_SOURCES                                                                                             \
    "-|LFO 1|LFO 2|LFO 3|LFO 4|Filt Env|Amp Env|Pitch Bend|Aftertouch|Poly Press|Mod Wheel|Breath Ctl|Wheel 3"         \
    "|Foot Ctl|Sustain|Soft Pedal|Knob 1|Knob 2|Knob 3|Knob 4|Knob 5|Knob 6|Bus A|Bus B|Gate|Legato|Vel"               \
    "|Off Vel|Key|Pitch|Constant|Alternate|Random"

struct Types
{
    qdParameterTypeString source { VANTOR_MOD_SOURCES, -1 };
    qdParameterTypeString modifier { VANTOR_MOD_SOURCES
                                     "|Switch|Offset|Scale|Clip +|Clip -|Drive|Wrap|X-Fade|Curve|Exp|Quantize|S&H|Drift"
                                     "|Fade In|Fade Out|Lag|Smooth|Peak Hold",
                                     -1 };
    // Matches the shared modDestinationList except that it stops at "Bus B", without the final
    // "Detune".
    qdParameterTypeString destination {
        "-|Delay|Pitch|Cutoff|Reso|Amp|Pan|Filt Attack|Filt Hold|Filt Decay|Filt Release|Amp Attack|Amp Hold"
        "|Amp Decay|Amp Release|LFO 3 Rate|LFO 4 Rate|Bus A|Bus B",
        -1
    };
    qdParameterTypeBiSquared pitchRange { "%+.2f", "semi", -12.0f, 12.0f };
    qdParameterTypeBiPercent amount { "%+.1f", "%", -100.0f, 100.0f };
    // Fractions are left unreduced and grouped by denominator, so n/d sits at index d(d-1)/2 + n -
    // 2; 3/4 gives 6 + 3 - 2 = 7.
    qdParameterTypeString fraction { "1/2|2/2|1/3|2/3|3/3|1/4|2/4|3/4|4/4|1/5|2/5|3/5|4/5|5/5|1/6|2/6|3/6|4/6|5/6|6/6",
                                     -1 };
    qdParameterTypeSquared factor { "%.2f", "x", 1.0f, 10.0f };
    qdParameterTypeInt steps { "%d", "steps", 2, 30, 10 };
    ModMatrixRow::qdParameterTypeExpInf time { 0.01f, 100.0f, "s", nullptr };

    const qdParameterType* const list[9] { &source,   &modifier, &destination, &pitchRange, &amount,
                                           &fraction, &factor,   &steps,       &time };
};

#undef VANTOR_MOD_SOURCES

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
} // namespace modMatrixRow

constinit const SourceGroup modMatrixRowGroup { 8, "ModMatrixRow", &modMatrixRow::types, &modMatrixRow::tables };
} // namespace Halden::T4M::catalogue
