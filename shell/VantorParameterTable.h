#pragma once

#include "engine/PartParameterId.h"

#include <array>

// One row of the instrument's parameter table.
struct InstrumentParameterRow
{
    int group; // routing, see InstrumentParameterGroup
    int engineId; // engine parameter, part parameter or control id (the engine's named ids)
    float defaultValue; // normalised
    const char* name;
};

// The engine id of the switch row of a section or effect section: the mute of its part, set inverted.
inline constexpr int kSwitchRowEngineId = toInt (PartParameterId::mute);

// Routing groups of the table.
namespace InstrumentParameterGroup
{
inline constexpr int engineParameter = 0;
inline constexpr int modelSwitch = -1;
inline constexpr int globalControl = -2;

// The sections (sample parts), in the order of the instrument's section parts.
inline constexpr int viola = -3;
inline constexpr int violin = -4;
inline constexpr int trumpet = -5;
inline constexpr int horn = -6;
inline constexpr int contraBass = -7;
inline constexpr int cello = -8;
inline constexpr int firstSection = viola;
inline constexpr int lastSection = cello;

// The effect sections (effect parts), in the order of the instrument's effect parts.
inline constexpr int springReverb = -9;
inline constexpr int delay = -10;
inline constexpr int eq = -11;
inline constexpr int tinctor = -12;
inline constexpr int chorus = -13;
inline constexpr int firstEffect = springReverb;
inline constexpr int lastEffect = chorus;
} // namespace InstrumentParameterGroup

// Rows that the instrument treats apart from their group's routing. VantorParameterTable.cpp checks each
// against the name of its row.
namespace InstrumentRow
{
inline constexpr int ensemble = 0;
inline constexpr int splitDual = 25;
inline constexpr int formant = 30;
inline constexpr int vibratoSpeed = 36;
inline constexpr int tinctorTimbre = 43;
inline constexpr int delaySwitch = 54;
inline constexpr int delayTime = 55;
inline constexpr int delayFeedback = 57;
inline constexpr int reverbSwitch = 62;
inline constexpr int reverbPreDelay = 63;
inline constexpr int reverbTime = 64;
inline constexpr int samplePoly = 69;
inline constexpr int level = 70;
} // namespace InstrumentRow

inline constexpr int kNumInstrumentParameters = 71;
inline constexpr int kContinuousSteps = 0x7fffffff;

extern const std::array<InstrumentParameterRow, kNumInstrumentParameters> kVantorParameters;

// The groups shown to hosts and editors.
inline constexpr int kNumDisplayGroups = 7;
extern const std::array<const char*, kNumDisplayGroups> kVantorDisplayGroupNames;

// Value-text tables of the stepped rows.
extern const std::array<const char*, 9> kOctaveNames;
extern const std::array<int, 6> kOctaveRows;
extern const std::array<int, 6> kOctaveNameBase;
extern const std::array<const char*, 25> kFormantNames;
