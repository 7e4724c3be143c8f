#pragma once

// The ids of the insert effects, as patches store them, parts select them and the instrument finds its
// effect sections by them. The factory's table is the one place that maps them to classes and names.
namespace EffectId
{
inline constexpr int roomReverb = 3;
inline constexpr int longDelay = 12;
inline constexpr int nuDelay = 17;
inline constexpr int springReverb = 18;
inline constexpr int quadChorus = 21;
inline constexpr int rotarySpeaker = 55;
inline constexpr int rotarySpeaker2 = 56;
inline constexpr int parametricEq = 81;
inline constexpr int compressor = 91;
inline constexpr int tubeDrive = 104;
inline constexpr int timbre = 106;
inline constexpr int volume = 108; // "Vol"
inline constexpr int noop = 128; // the neutral effect: passes the signal through
} // namespace EffectId
