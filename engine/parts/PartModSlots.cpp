/*
 * Looks up the display names of a slot's sources, modifiers and destinations in constant tables
 * indexed by id. Ids are range-checked before indexing, and destination names also depend on the
 * part kind.
 */
#include "engine/parts/PartModSlots.h"
#include "engine/parts/PartKind.h"

#include <array>

namespace
{
// The position is the source id, so entries must stay in id order. An entry left out at the end
// would become a null pointer, not a compile error.
constexpr std::array<const char*, partModSourceCount> sourceNames {
    "",           "Constant",   "Random",     "Velocity", "Key",     "Pitch",   "Mod Wheel", "Aftertouch",
    "Pitch Bend", "Breath Ctl", "Expression", "Foot Ctl", "SusPed",  "SoftPed", "Knob 1",    "Knob 2",
    "Knob 3",     "Knob 4",     "Knob 5",     "Knob 6",   "Scale2",  "Seq 1",   "Seq 2",     "LFO 1",
    "LFO 2",      "LFO 3",      "Mod Env",    "Filt Env", "Amp Env",
};

constexpr std::array<const char*, partModLastModifier - partModFirstModifier + 1> modifierNames {
    "Add",      "Multiply",  "Drive",     "Clip +",     "Clip -",   "Rect +",   "Rect -",  "Curve",
    "Sine",     "Exp",       "Log",       "Switch",     "Quant 1",  "Quant 2",  "S+H",     "Drift",
    "Sine Amp", "Sine Freq", "Lin Ramp",  "Delay Ramp", "Exp Ramp", "Log Ramp", "Tri Env", "Gate Env",
    "Log Lag",  "Lin Lag",   "Peak Hold", "Diff Hold",  "X-Fade",
};

constexpr std::array<const char*, partModDestinationCount> destinationNames {
    "",        "Pitch", "Wave",      "Cutoff",   "Reso",      "Amp",        "Pan",        "LFO3 Rate",
    "Mod Env", "",      "WT Spread", "WT Focus", "WT Detune", "Voice Clip", "Vc EQ1 Frq", "Vc EQ2 Frq",
};

} // namespace

const char* partModSourceName (int source) noexcept
{
    if (source < 0 || source >= partModSourceCount)
        return nullptr;
    return sourceNames[static_cast<std::size_t> (source)];
}

const char* partModModifierName (int modifier) noexcept
{
    if (modifier < partModFirstModifier || modifier > partModLastModifier)
        return nullptr;
    // Modifier ids start at 29, so 41 reads entry 12, "Quant 1".
    return modifierNames[static_cast<std::size_t> (modifier - partModFirstModifier)];
}

const char* partModDestinationName (int destination, int partKind) noexcept
{
    // Gives an empty string where the other two lookups give nullptr.
    if (destination < 0 || destination >= partModDestinationCount)
        return "";
    // Ids 2 and 9 are settled before the table is read, because their meaning changes with the
    // part kind.
    if (destination == 2 && partKind == part_kind::analog)
        return "Osc1 Wave";
    if (destination == 9)
        return partKind == part_kind::wavetable ? "Osc1 Pitch" : partKind == part_kind::analog ? "Osc2 Wave" : "";
    return destinationNames[static_cast<std::size_t> (destination)];
}
