/*
 * Catalogues the 24 parameters of a bass synthesizer voice, using types from this namespace alone.
 * types() exposes fifteen value types, and tables() refers to them by place when it fills its rows
 * on the first call. From row 8 on, the rows also pass through inGroup, which takes a group number
 * along with the finished row. Several rows may share one type, so editing a type can change
 * parameters far apart in the table.
 */
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Bass-line synthesizer voice (waveform, sub and fifth, glide, boost EQ, filter, envelopes, drive, velocity).
namespace Halden::T4M::catalogue
{
namespace vintageBassline
{
namespace
{
struct Types
{
    qdParameterTypeBiPercent envMod { "%+.0f", "%", -100.0f, 100.0f };
    // Used by ten rows as own (2), among them Reso, both decays, Drive and the three velocity
    // amounts. The decays therefore have percent as their unit and not seconds.
    qdParameterTypePercent sub { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeOnOff retriggerEnv { "%d", nullptr, 0, 1 };
    qdParameterTypedB level { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };
    qdParameterTypeString startPhaseMode { "Free|0 Degr|180 Degr", -1 };
    qdParameterTypeExp glide { 0.01f, 2.0f, "s", nullptr };
    qdParameterTypeExp cutoff { 20.0f, 20000.0f, "Hz", nullptr };
    // The format puts an asterisk before the number, so 1 to 240 reads as a multiplier, such as *
    // 2.0, and not as a frequency in hertz.
    qdParameterTypeExp eqFreq { 1.0f, 240.0f, "", "* %.1f" };
    qdParameterTypeFloat eqGain { "%.1f", "dB", 0.0f, 48.0f };
    qdParameterTypeExp hpfCutoff { 10.0f, 500.0f, "Hz", nullptr };
    // The Bend Range default of 0.2 gives 0.2 * 12 = 2.4 on a linear scale, which becomes 2
    // whether it is rounded or cut off.
    qdParameterTypeInt pitchBendRange { "%d", nullptr, 0, 12 };
    qdParameterTypeString driveType { "Overdrive|Clip", -1 };
    VintageBassline::qdParameterTypeEQEnv eqEnv { "%.2f", nullptr, 0.0f, 1.0f };
    VintageBassline::qdParameterTypeAttck attack { "%.2f", nullptr, 0.0f, 1.0f };
    // Takes the same arguments as eqEnv and attack, so what sets the three apart is their class.
    // Swapping one for another would still compile.
    VintageBassline::qdParameterTypeWaveform wave { "%.2f", nullptr, 0.0f, 1.0f };

    // The order is independent of the rows: wave is last here, own (15), yet serves row 0. Append
    // new types at the end to leave the existing numbers alone.
    const qdParameterType* const list[15] { &envMod,         &sub,       &retriggerEnv, &level,  &startPhaseMode,
                                            &glide,          &cutoff,    &eqFreq,       &eqGain, &hpfCutoff,
                                            &pitchBendRange, &driveType, &eqEnv,        &attack, &wave };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // Rows 0 to 7 are not wrapped in inGroup. The others form runs: 8 to 11 in group 1, 12 to 15
    // in group 2, 16 and 17 in group 3, 18 to 20 in group 4 and 21 to 23 in group 5.
    static const T4ParameterInfo rows[] {
        row (0, "Wave", "Waveform", 0.5f, own (15)),
        row (1, "Sub", "Sub-Octave", 0.0f, own (2)),
        row (2, "Fifth", "Fifth", 0.0f, own (2)),
        row (3, "StartPhaseMode", "Start Phase", 0.0f, own (5)),
        row (4, "Glide", "Glide Time", 0.5f, own (6)),
        row (5, "EQGain", "Boost", 0.0f, own (9)),
        row (6, "EQFreq", "Boost Freq", 0.5f, own (8)),
        row (7, "EQEnv", "Boost Env", 0.5f, own (13)),
        inGroup (1, row (8, "Cutoff", "LP Cutoff", 0.5f, own (7))),
        inGroup (1, row (9, "Reso", "Reso", 0.5f, own (2))),
        inGroup (1, row (10, "EnvMod", "Filter Env", 0.75f, own (1))),
        inGroup (1, row (11, "HPFCutoff", "HP Cutoff", 0.0f, own (10))),
        inGroup (2, row (12, "Attack", "Amp Attack", 0.5f, own (14))),
        inGroup (2, row (13, "AmpDecay", "Amp Decay", 0.88413f, own (2))),
        inGroup (2, row (14, "FilterDecay", "Filter Decay", 0.5f, own (2))),
        inGroup (2, row (15, "PitchAttack", "Pitch Mod", 0.0f, own (2))),
        inGroup (3, row (16, "Drive", "Drive", 0.0f, own (2))),
        inGroup (3, row (17, "DriveType", "Drive Type", 0.0f, own (12))),
        inGroup (4, row (18, "VeloToAmp", "Velo-Amp", 0.5f, own (2))),
        inGroup (4, row (19, "VeloToFilter", "Velo-Filter", 0.0f, own (2))),
        inGroup (4, row (20, "VeloToEQ", "Velo-Boost", 0.0f, own (2))),
        inGroup (5, row (21, "RetriggerEnv", "Env Retrigger", 0.0f, own (3))),
        inGroup (5, row (22, "PitchBendRange", "Bend Range", 0.2f, own (11))),
        inGroup (5, row (23, "Level", "Global", 0.7071f, own (4))),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace vintageBassline

constinit const SourceGroup vintageBasslineGroup { 10, "VintageBassline", &vintageBassline::types,
                                                   &vintageBassline::tables };
} // namespace Halden::T4M::catalogue
