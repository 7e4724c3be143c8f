#pragma once

// The program types a patch sets with the global parameter programType. A program type changes how the
// engine lays out and walks its parts, which controllers do something special and which quick-edit rows
// the control table gets. The values are stored in presets and host state: never renumber them. Types
// without a name here behave alike and use the assignable-knob rows.
namespace program_type
{
constexpr int dynamicsSequence = 2; // the "Seq 1" modulation source reads the dynamics word
constexpr int bendSwitch = 3; // with both bend ranges 0 the bend wheel switches an effect part
constexpr int layeredWithSends = 7; // the special part layout with send effects and selector globals
constexpr int modWheelEffect = 8; // the mod wheel drives an effect part; plain knob rows
constexpr int reversedTen = 11; // notes walk elements 9 down to 0
constexpr int modelAndFm = 12;
constexpr int reversedSix = 13; // notes walk elements 5 down to 0
constexpr int legato = 14; // crossfade legato between voices
constexpr int useOverride = 15; // replaced by the override program type the owner sets
constexpr int layered = 16; // the special part layout with two layers and a percussion part
constexpr int basicEdit = 100;
constexpr int sampleStartEdit = 101;
constexpr int instrument = 102; // the instrument's own type, set as the override
constexpr int envelopeEdit = 103;
} // namespace program_type
