#pragma once

#include "engine/EffectSections.h"
#include "engine/PartParameterId.h"

#include <array>

// How the instrument routes a row's value.
enum class RowRouting
{
    engineParameter, // a parameter of the engine itself
    modelSwitch, // the switch between the ensemble and the single-voice model
    globalControl, // one of the engine's quick-edit controls
    section, // a parameter of a section's sample part
    effectSection, // a parameter of an effect section's effect part
};

// A row's routing, with the place of its section among the instrument's section parts, or of its effect section
// among its effect parts.
struct RowGroup
{
    RowRouting routing;
    int index = 0;

    constexpr bool operator== (const RowGroup&) const = default;
};

// One row of the instrument's parameter table.
struct InstrumentParameterRow
{
    RowGroup group;
    int engineId; // engine parameter, part parameter or control id (the engine's named ids)
    float defaultValue; // normalised
    const char* name;
};

// The engine id of the switch row of a section or effect section: the mute of its part, set inverted.
inline constexpr int kSwitchRowEngineId = toInt (PartParameterId::mute);

// Routing groups of the table.
namespace InstrumentParameterGroup
{
inline constexpr RowGroup engineParameter { RowRouting::engineParameter };
inline constexpr RowGroup modelSwitch { RowRouting::modelSwitch };
inline constexpr RowGroup globalControl { RowRouting::globalControl };

// The sections (sample parts), in the order of the instrument's section parts.
inline constexpr RowGroup viola { RowRouting::section, 0 };
inline constexpr RowGroup violin { RowRouting::section, 1 };
inline constexpr RowGroup trumpet { RowRouting::section, 2 };
inline constexpr RowGroup horn { RowRouting::section, 3 };
inline constexpr RowGroup contraBass { RowRouting::section, 4 };
inline constexpr RowGroup cello { RowRouting::section, 5 };
inline constexpr int numSections = 6;

// The effect sections (effect parts), in the order of the instrument's effect parts: the engine's.
constexpr RowGroup effectSection (int index)
{
    return { RowRouting::effectSection, index };
}
constexpr RowGroup effectSection (EffectSection section)
{
    return effectSection (static_cast<int> (section));
}
inline constexpr RowGroup springReverb = effectSection (EffectSection::springReverb);
inline constexpr RowGroup delay = effectSection (EffectSection::delay);
inline constexpr RowGroup eq = effectSection (EffectSection::eq);
inline constexpr RowGroup tinctor = effectSection (EffectSection::tinctor);
inline constexpr RowGroup chorus = effectSection (EffectSection::chorus);
inline constexpr int numEffectSections = effectSectionCount;
} // namespace InstrumentParameterGroup

// Rows that the instrument treats apart from their group's routing. VantorParameterTable.cpp checks each
// against the name of its row.
namespace InstrumentRow
{
inline constexpr int ensemble = 0;
inline constexpr int splitDual = 25;
inline constexpr int sustainLength = 29;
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
