/*
 * Lays out the quick-edit rows of program type 7 as a compile-time table and gives the gains that
 * turn its selector globals into codes. A row definition ties a control id and a name to a source
 * of targets and a parameter. For a selector source, the table builder reads the global, scales it
 * with selectorGain and uses the code to pick parts from the variant that the source names. The
 * gains must therefore agree with the codes filled in the selection table. Nothing here changes at
 * run time: type7() hands out one constant set.
 */
#include "engine/controls/ControlRowBuilders.h"

#include <array>

namespace control_rows
{
namespace
{
// Selector globals: the code each one holds picks the parts of a row through the selection table.
constexpr int filterSelector = 127, filterEnvelopeSelector = 128, filterVelocitySelector = 129,
              ampEnvelopeSelector = 130, velocitySelector = 131, spikeSelector = 132, modEffectSelector = 133,
              pumpSelector = 134, distortionSelector = 135, lfoModeSelector = 137, oscMixSelector = 138;

// The second argument is a variant of the selection table, not a part number. Variant 0 picks
// among parts 1, 11 and 21; the sources below use variants 1 to 3, which pick from other groups of
// parts.
constexpr ControlSource filter = selector (filterSelector, 0);
constexpr ControlSource filterEnvelope = selector (filterEnvelopeSelector, 0);
constexpr ControlSource ampEnvelope = selector (ampEnvelopeSelector, 0);
constexpr ControlSource modEffect = selector (modEffectSelector, 1);
constexpr ControlSource distortion = selector (distortionSelector, 2);
constexpr ControlSource pump = selector (pumpSelector, 3);

// Rows on these parts address one fixed part directly, with no selector in between.
constexpr int eqPart = 57, compPart = 58, maximizerPart = 60, delayPart = 61, reverbPart = 62;

// "On" rows run from 1 at position 0 to 0 at position 1: raising them clears the parts' mute parameter.
constexpr ControlRowDefinition onRow (int id, const char* name, ControlSource source)
{
    return row (id, name, source, P::mute, 1.0f, 0.0f, 6);
}

// Rows land in the table by id, not by their place in this list, so ids must be unique: a later
// row with the same id would replace the earlier one. The special rows 272, 277 and 279 only
// reserve a place; the builder derives their targets from globals. EffectRelativeId parameters
// turn into real parameter ids when the row is built, because they depend on the effect the part
// holds at that time.
constexpr std::array type7Rows {
    row (256, "Cutoff", filter, P::cutoff, 6),
    row (257, "Reso", filter, P::resonance, 6),
    row (258, "Filter Env", filterEnvelope, P::filterEnvAmount, 6),
    row (259, "Filter Attack", filterEnvelope, P::filterAttack, 6),
    row (260, "Filter Decay", filterEnvelope, P::filterDecay, 6),
    row (261, "Filter Sustain", filterEnvelope, P::filterSustain, 6),
    row (262, "Filter Release", filterEnvelope, P::filterRelease, 6),
    row (263, "Filter Velo", selector (filterVelocitySelector, 0), P::filterVelocity, 6),
    row (264, "Attack", ampEnvelope, P::attack, 6),
    row (265, "Decay", ampEnvelope, P::decay, 6),
    row (266, "Sustain", ampEnvelope, P::sustain, 6),
    row (267, "Fade", ampEnvelope, P::fade, 6),
    row (268, "Release", ampEnvelope, P::release, 6),
    row (269, "Velocity", selector (velocitySelector, 0), P::velocityToLevel, 6),
    row (270, "Spike", selector (spikeSelector, 0), P::noteOnClick, 6),
    row (271, "Spike Length", selector (spikeSelector, 0), P::glitchLength, 6),
    specialRow (272),
    label (273, G::assignable1, 4),
    label (274, G::assignable2, 4),
    label (275, G::assignable3, 4),
    label (276, G::assignable4, 4),
    specialRow (277),
    label (278, G::assignable6, 5),
    specialRow (279),
    row (280, "ModFX Depth", modEffect, EffectRelativeId::modulationDepth, 6),
    row (281, "ModFX Tweak", modEffect, EffectRelativeId::modulationTweak, 6),
    row (282, "ModFX Rate", modEffect, effectParameter (2), 5),
    row (283, "ModFX Mix", modEffect, effectParameter (0), 6),
    row (284, "Dist Drive", distortion, effectParameter (2), 6),
    row (285, "Dist Bias", distortion, EffectRelativeId::distortionBias, 6),
    row (286, "Dist Mix", distortion, effectParameter (0), 6),
    row (287, "Dist Out", distortion, EffectRelativeId::distortionOutput, 6),
    row (288, "Comp Thresh", part (compPart), effectParameter (2), 6),
    row (289, "Comp Ratio", part (compPart), effectParameter (3), 6),
    row (290, "Comp Attack", part (compPart), effectParameter (4), 6),
    row (291, "Comp Gain", part (compPart), effectParameter (0), 6),
    row (292, "Pump", pump, effectParameter (0), 6),
    row (293, "Pump Rate", pump, effectParameter (6), 5),
    row (294, "Pump Release", pump, effectParameter (3), 6),
    row (295, "Maximizer", part (maximizerPart), effectParameter (2), 6),
    row (296, "Delay", part (delayPart), effectParameter (0), 6),
    row (297, "Del Time", part (delayPart), effectParameter (2), 6),
    row (298, "Del Ratio", part (delayPart), effectParameter (3), 6),
    row (299, "Del Feedback", part (delayPart), effectParameter (5), 6),
    row (300, "Del Reso-Freq", part (delayPart), effectParameter (7), 6),
    row (301, "Reverb", part (reverbPart), effectParameter (0), 6),
    row (302, "Rev Time", part (reverbPart), effectParameter (2), 6),
    row (303, "Rev Pre-Del", part (reverbPart), effectParameter (3), 6),
    crossfade (304, "Osc Mix", selector (oscMixSelector, 6), P::outputLevel, 2),
    onRow (305, "Mod On", modEffect),
    onRow (306, "Dist On", distortion),
    onRow (307, "EQ On", part (eqPart)),
    onRow (308, "Comp On", part (compPart)),
    onRow (309, "Pump On", pump),
    onRow (310, "Max On", part (maximizerPart)),
    onRow (311, "Del On", part (delayPart)),
    onRow (312, "Rev On", part (reverbPart)),
    row (313, "Volume", global(), G::masterLevel, 3),
    row (314, "Delay->Rev", global(), G::sendFeed, 3),
    row (315, "Transpose", global(), G::transpose, 3),
    row (316, "Fine Tune", global(), G::fineTune, 3),
    row (317, "Monophon Mode", global(), G::globalMono, 3),
    row (318, "Polyphony", global(), G::polyphony, 3),
    row (319, "Glide Time", glideParts(), P::glideTime, 3),
    row (320, "Glide Mode", glideParts(), P::glide, 3),
    row (322, "EQ Low", part (eqPart), effectParameter (8), 6),
    row (323, "EQ Low Mid", part (eqPart), effectParameter (2), 6),
    row (324, "EQ High Mid", part (eqPart), effectParameter (5), 6),
    row (325, "EQ High", part (eqPart), effectParameter (9), 6),
};

// The count spans ids 256 to 325 and is not the number of entries: id 321 has no row, so the list
// holds 69. With 69 here, id 325 would fall outside the table.
constexpr ControlRowSet type7Set { 70, type7Rows };
} // namespace

const ControlRowSet& type7()
{
    return type7Set;
}

// Gives the factor that spreads a selector's value over its codes. The builder takes the whole
// part plus one as the number of codes, so 7.9 stands for codes 0 to 7.
float selectorGain (int globalId) noexcept
{
    switch (globalId)
    {
        // Sixteen codes, 0 to 15, because variants 1 and 2 fill every code from 1 to 15.
        case modEffectSelector:
        case distortionSelector: return 15.9f;
        // Six codes, 0 to 5, one for each entry of the builder's LFO part list.
        case lfoModeSelector: return 5.9f;
        // Codes 0 to 6, as variant 6 fills nothing above 6.
        case oscMixSelector: return 6.9f;
        default: return 7.9f;
    }
}
} // namespace control_rows
