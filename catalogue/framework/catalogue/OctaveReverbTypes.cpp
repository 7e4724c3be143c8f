/*
 * Describes a reverb with octave feedback and modulation as fourteen rows. Three types are local:
 * the pre-delay range, the octave mode and the modulation speed. The other rows draw on the
 * standard effect set, where one low-cut and one high-cut type each serve two rows.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Reverb with octave feedback and modulation.
namespace Halden::T4M::catalogue
{
namespace octaveReverb
{
namespace
{
struct Types
{
    qdParameterTypeSquared preDelay { "%.0f", "ms", 0.0f, 250.0f };
    qdParameterTypeString octaveMode { "Once|Infinite", -1 };
    // The range starts at 0.01 Hz, so the speed row's default of 0.0 means the slowest rate, not a
    // standstill.
    qdParameterTypeSquared modulationSpeed { "%.2f", "Hz", 0.01f, 10.0f };

    const qdParameterType* const list[3] { &preDelay, &octaveMode, &modulationSpeed };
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
        row (0, "PreDelay", "Pre-Delay", 0.25f, own (1)),
        row (1, "PreLowCut", "Pre-Low Cut", 0.5f, E (13)),
        row (2, "PreHighCut", "Pre-High Cut", 0.5f, E (14)),
        row (3, "Diffusion", "Diffusion", 0.5f, E (3)),
        row (4, "Decay", "Decay", 0.75f, E (3)),
        row (5, "DampingLowCut", "Damping (Low)", 0.5f, E (13)),
        row (6, "DampingHighCut", "Damping (High)", 0.5f, E (14)),
        row (7, "OctaveMix", "Octaves", 0.25f, E (3)),
        row (8, "OctaveMode", "Octaves Mode", 0.0f, own (2)),
        row (9, "OctaveFeedback", "Octaves Feedback", 0.5f, E (4)),
        row (10, "ModulationSpeed", "Modulation Speed", 0.0f, own (3)),
        row (11, "ModulationAmount", "Modulation Amount", 0.0f, E (3)),
        row (12, "StereoWidth", "Stereo Width", 0.5f, E (3)),
        row (13, "Mix", "Dry/Wet Mix", 0.15f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace octaveReverb

constinit const SourceGroup octaveReverbGroup { 37, "OctaveReverb", &octaveReverb::types, &octaveReverb::tables };
} // namespace Halden::T4M::catalogue
