/*
 * Describes the electric piano's 34 parameters, using 24 types of its own and none from the
 * standard effect list. The rows are numbered straight through while inGroup() sorts them into
 * sections for decay, bell, noise, voice and tremolo, with the pickup rows left outside any such
 * call. tables() fills the rows once from the numbered type list, and several rows share a type,
 * so a range often has more than one user.
 */
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Modelled electric piano: pickup, decay, bell, noise, tremolo.
namespace Halden::T4M::catalogue
{
namespace electricPianoModel
{
namespace
{
struct Types
{
    ElectricPianoModel::qdParameterAttack attack { "", "", 0.0f, 100.0f };
    ElectricPianoModel::qdParameterPUMix pickupType { "", "", 0.0f, 100.0f };
    // Used well beyond the pickup: key tracking, velocity, noise randomness and tremolo depth also
    // point at this type.
    qdParameterTypePercent pickupClip { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeBiPercent bellPUMix { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeExp tremoloRate { 0.25f, 13.0f, "Hz", "%.2f" };
    qdParameterTypeString unused6 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeString unused7 { "Sine|Square", -1 };
    qdParameterTypeString tremoloMode { "Trem|Pan", -1 };
    // The names run the opposite way to an on/off switch: On comes first and Off last. The default
    // of 1.0 in TremoloBypass is therefore the Off end, while 1.0 in BellOn means on.
    qdParameterTypeString tremoloBypass { "On|Off", -1 };
    qdParameterTypeString unused10 { "Hamm.1|Hamm.2|Hamm.3|Hamm.4", -1 };
    // NoiseOn and TremoloSync share this switch with BellOn.
    qdParameterTypeOnOff bellOn { "%d", nullptr, 0, 1 };
    qdParameterTypeInt bellTune { "%d", "semi", 0, 60, 12 };
    qdParameterTypeSec decay { 0.1f, 20.0f };
    qdParameterTypeSec release { 0.1f, 5.0f };
    qdParameterTypeSec bellDecay { 0.1f, 7.0f };
    qdParameterTypeSec noiseDecay { 0.1f, 3.0f };
    // A time from 3 to 50 ms rather than a choice of modes; its row carries the label Peak Length.
    qdParameterTypeSec attackMode { 0.003f, 0.05f };
    // BellMix, NoiseMix and MasterLevel all use this type, so raising the 6 dB limit for the bell
    // would raise it for the noise and the overall level as well.
    qdParameterTypedB bellMix { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };
    qdParameterTypeInt noiseAttack { "%d", "ms", 1, 49, 10 };
    qdParameterTypeInt polyphony { "%d", "Voices", 1, 15 };
    qdParameterTypeString unused21 { "1 Voice|2 Voices|3 Voices|4 Voices|5 Voices|6 Voices|8 Voices|10 Voices|12 "
                                     "Voices|14 Voices|16 Voices|20 Voices|25 Voices|30 Voices|35 Voices|40 Voices",
                                     -1 };
    qdParameterTypeExp noiseFreq { 200.0f, 16000.0f, "Hz", nullptr };
    qdParameterTypeFloat pickupDistance { "%.1f", "mm", 0.1f, 10.0f };
    qdParameterTypeFloat pickupHeight { "%.1f", "mm", 0.0f, 5.0f };

    // The rows address this list by position from 1, not by name. PickupHeight asks for 24 and
    // gets the last entry, and PickupDistance asks for 23. Entries have to keep their places even
    // where no change to their own range is planned, since removing one would move all those
    // behind it.
    const qdParameterType* const list[24] { &attack,     &pickupType, &pickupClip,     &bellPUMix,     &tremoloRate,
                                            &unused6,    &unused7,    &tremoloMode,    &tremoloBypass, &unused10,
                                            &bellOn,     &bellTune,   &decay,          &release,       &bellDecay,
                                            &noiseDecay, &attackMode, &bellMix,        &noiseAttack,   &polyphony,
                                            &unused21,   &noiseFreq,  &pickupDistance, &pickupHeight };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // The index passed to row() keeps counting across the groups: the decay group begins at 5, the
    // bell at 10, the noise at 17, the voice settings at 24 and the tremolo at 29. A row inserted
    // in the middle would therefore renumber the groups after it. Changing a group number alone
    // leaves the indices as they are.
    static const T4ParameterInfo rows[] {
        row (0, "PickupType", "Pickup Type", 0.0f, own (2), 0, ""),
        row (1, "PickupHeight", "Pickup Height", 1.0f, own (24), 0, ""),
        row (2, "PickupDistance", "Pickup Distance", 0.5f, own (23), 0, ""),
        row (3, "PickupClip", "Pickup Clip", 0.0f, own (3), 0, ""),
        row (4, "PickupKeytrack", "Pickup Keytrack", 0.5f, own (3), 0, ""),
        inGroup (1, row (5, "Decay", "Decay", 0.5f, own (13), 0, "")),
        inGroup (1, row (6, "DecayKeytrack", "Dec Keytrack", 0.5f, own (3), 0, "")),
        inGroup (1, row (7, "Attack", "Attack", 0.5f, own (1), 0, "")),
        inGroup (1, row (8, "AttackMode", "Peak Length", 0.1f, own (17), 0, "P")),
        inGroup (1, row (9, "Release", "Release", 0.1f, own (14), 0, "")),
        inGroup (2, row (10, "BellOn", "Bell On", 1.0f, own (11), 0, "")),
        inGroup (2, row (11, "BellTune", "Bell Tune", 0.5f, own (12), 0, "")),
        inGroup (2, row (12, "BellKey2Tune", "Tune Keytrack", 1.0f, own (3), 0, "")),
        inGroup (2, row (13, "BellDecay", "Bell Decay", 0.2f, own (15), 0, "")),
        inGroup (2, row (14, "BellMix", "Bell Volume", 0.0f, own (18), 0, "")),
        inGroup (2, row (15, "BellPUMix", "Bell Dry/PU", 0.0f, own (4), 0, "")),
        inGroup (2, row (16, "BellKeytrack", "Bell Keytrack", 0.5f, own (4), 0, "")),
        inGroup (3, row (17, "NoiseOn", "Noise On", 1.0f, own (11), 0, "")),
        inGroup (3, row (18, "NoiseAttack", "Noise Attack", 1.0f, own (19), 0, "")),
        inGroup (3, row (19, "NoiseDecay", "Noise Decay", 0.5f, own (16), 0, "")),
        inGroup (3, row (20, "NoiseFreq", "Noise Frequency", 0.8f, own (22), 0, "")),
        inGroup (3, row (21, "NoiseRand", "Noise Random", 0.0f, own (3), 0, "")),
        inGroup (3, row (22, "NoiseFreqKeytrack", "Noise Keytrack", 0.5f, own (3), 0, "")),
        inGroup (3, row (23, "NoiseMix", "Noise Mix", 0.0f, own (18), 0, "")),
        inGroup (4, row (24, "Polyphony", "Polyphony", 0.75f, own (20), 0, "")),
        inGroup (4, row (25, "VeloToLevel", "Velo Level", 0.3f, own (3), 0, "")),
        inGroup (4, row (26, "VeloToCharacter", "Velo Tone", 1.0f, own (3), 0, "")),
        inGroup (4, row (27, "AttackVelo", "Velo Attack", 0.0f, own (3), 0, "")),
        inGroup (4, row (28, "MasterLevel", "Global Level", 0.71f, own (18), 0, "")),
        inGroup (5, row (29, "TremoloBypass", "Tremolo", 1.0f, own (9), 0, "")),
        inGroup (5, row (30, "TremoloDepth", "Tremolo Depth", 0.0f, own (3), 0, "")),
        inGroup (5, row (31, "TremoloSync", "Tremolo Sync", 1.0f, own (11), 0, "")),
        inGroup (5, row (32, "TremoloRate", "Tremolo Rate", 0.78f, own (5), 0, "")),
        inGroup (5, row (33, "TremoloMode", "Tremolo Mode", 1.0f, own (8), 0, "")),
    };
    // The table refers to the array above, so both are static and remain valid after the function
    // returns.
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace electricPianoModel

constinit const SourceGroup electricPianoModelGroup { 12, "ElectricPianoModel", &electricPianoModel::types,
                                                      &electricPianoModel::tables };
} // namespace Halden::T4M::catalogue
