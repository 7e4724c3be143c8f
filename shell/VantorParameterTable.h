#pragma once

#include <array>

// One row of the instrument's parameter table.
struct InstrumentParameterRow
{
    int group;          // routing, see InstrumentParameterGroup
    int engineId;       // engine parameter, part parameter or control id; 0 marks a section's switch
    float defaultValue; // normalised
    const char* name;
};

// Routing groups of the table.
namespace InstrumentParameterGroup
{
inline constexpr int engineParameter = 0;
inline constexpr int modelSwitch = -1;
inline constexpr int globalControl = -2;
inline constexpr int firstSection = -3;  // Viola .. Cello: -3 .. -8
inline constexpr int lastSection = -8;
inline constexpr int firstEffect = -9;   // Spring Reverb .. Chorus: -9 .. -13
inline constexpr int lastEffect = -13;
} // namespace InstrumentParameterGroup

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
extern const std::array<const char*, 32> kTimbreNames;
extern const std::array<const char*, 20> kDelayDivisionNames;
