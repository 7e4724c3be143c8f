/*
 * Describes a bit and sample-rate reducer, with filters placed before and after and modulation
 * from an LFO and an envelope. Its own types cover what is special to the effect, and the standard
 * effect types cover switches, amounts and the LFO rate. The rows are looked up by type number,
 * not by row index, so the two orders differ.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Bit-depth and sample-rate reducer with an LFO and an envelope.
namespace Halden::T4M::catalogue
{
namespace loFi
{
namespace
{
struct Types
{
    // Defaults of 1.0 put both bit depth and sample rate at the top of their ranges, 16 bits and
    // 50000 Hz, where they reduce least.
    qdParameterTypeSquared bitDepth { "%.1f", "bit", 1.0f, 16.0f };
    qdParameterTypeFloat clip { "%.1f", "dB", 0.0f, 40.0f };
    qdParameterTypeSquared dcBias { "%.2f", "lsb", 0.001f, 0.5f };
    qdParameterTypeExp sampleRate { 500.0f, 50000.0f, "Hz", nullptr };
    // Measured in multiples of Fs, not in Hz. On an exponential scale the PreFilter default of 0.5
    // is 0.5 Fs and the PostFilter default of 0.75 is 1.0 Fs.
    qdParameterTypeExp filter { 0.125f, 2.0f, "Fs", "%.3f" };
    qdParameterTypeString lfoWave { "Sine|Tri|Saw|Square|Morse|S&H|Random", -1 };
    qdParameterTypeString syncRate { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeExp envelopeTime { 0.1f, 10.0f, "s", "%.1f" };

    // Each entry holds the numbers after it in place. Without syncRate at 7, envelopeTime would
    // become 7 and the EnvAttack and EnvRelease rows, which ask for 8, would reach past the end.
    const qdParameterType* const list[8] { &bitDepth, &clip,    &dcBias,   &sampleRate,
                                           &filter,   &lfoWave, &syncRate, &envelopeTime };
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
        row (0, "BitDepth", "Bit Depth", 1.0f, own (1)),     row (1, "Clip", "Clip", 0.0f, own (2)),
        row (2, "Rectify", "Rectify", 0.0f, E (3)),          row (3, "Noise", "Noise Mod", 0.0f, E (3)),
        row (4, "SampleRate", "Sample Rate", 1.0f, own (4)), row (5, "AntiAlias", "Anti-Alias", 0.0f, E (1)),
        row (6, "PreFilter", "Pre", 0.5f, own (5)),          row (7, "PostFilter", "Post", 0.75f, own (5)),
        row (8, "LfoSync", "LFO Sync", 0.0f, E (1)),         row (9, "LfoRate", "LFO Rate", 0.5f, E (12)),
        row (10, "LfoWave", "LFO Wave", 0.0f, own (6), 2),   row (11, "LfoDepth", "LFO Depth", 0.5f, E (4)),
        row (12, "EnvAttack", "Env Attack", 0.33f, own (8)), row (13, "EnvRelease", "Env Release", 0.33f, own (8)),
        row (14, "EnvDepth", "Env Depth", 0.5f, E (4)),      row (15, "Mix", "Mix", 1.0f, E (3)),
        row (16, "DcBias", "DC Bias", 0.5f, own (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace loFi

constinit const SourceGroup loFiGroup { 38, "LoFi", &loFi::types, &loFi::tables };
} // namespace Halden::T4M::catalogue
