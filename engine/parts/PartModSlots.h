#pragma once

#include "engine/ModulationTables.h"
#include "engine/PartParameterId.h"

#include <cstdint>

// The vocabulary of a part's modulation slots: slot s (0-9) uses parameter ids 172 + 5s (source),
// 173 + 5s (modifier), 174 + 5s (modifier parameter), 175 + 5s (destination) and 176 + 5s (depth).
constexpr int partModSlotCount = 10;
constexpr int partModSlotFirstId = toInt (PartParameterId::modSlotFirst);
constexpr int partModSlotLastId = toInt (PartParameterId::modSlotLast);

constexpr int partModSlotOf (int id) noexcept
{
    return (id - partModSlotFirstId) / 5;
}
constexpr PartModField partModFieldOf (int id) noexcept
{
    return static_cast<PartModField> ((id - partModSlotFirstId) % 5);
}

// Sources (the Src field, and the Mod field below 29) that the compile step tells apart. The destinations
// are ModDestination (engine/ModulationTables.h).
enum class PartModSource : int
{
    none = 0,
    key = 4,
    pitch = 5,
    modWheel = 6,
    pitchBend = 8,
    expression = 10,
    knob6 = 19,
};

// The Mod field's processing functions, in the order of their slot kinds (kind = modifier - 28).
enum class PartModModifier : int
{
    add = 29,
    multiply,
    drive,
    clipPositive,
    clipNegative,
    rectifyPositive,
    rectifyNegative,
    curve,
    sine,
    exponential,
    logarithm,
    switchAbove,
    quantise1,
    quantise2,
    sampleAndHold,
    drift,
    sineAmplitude,
    sineFrequency,
    linearRamp,
    delayRamp,
    exponentialRamp,
    logarithmicRamp,
    triangleEnvelope,
    gateEnvelope,
    logarithmicLag,
    linearLag,
    peakHold,
    differenceHold,
    crossfade,
};
static_assert (static_cast<int> (PartModModifier::crossfade) == 57);

constexpr int partModSourceCount = 29; // 0 (none) to 28 "Amp Env"
constexpr int partModFirstModifier = static_cast<int> (PartModModifier::add);
constexpr int partModLastModifier = static_cast<int> (PartModModifier::crossfade);
constexpr int partModDestinationCount = 16;

// Display name of a source id 0-28 ("" for 0); nullptr outside.
const char* partModSourceName (int source) noexcept;
// Display name of a modifier id 29-57; nullptr outside.
const char* partModModifierName (int modifier) noexcept;
// Display name of a destination id 0-15 for a part of the given kind ("" for empty entries).
const char* partModDestinationName (int destination, int partKind) noexcept;

// One slot's settings as the part stores them (the Src, Mod, Param, Dest and Depth ids cooked).
struct PartModSlotSettings
{
    int source = 0; // 0-71
    int modifier = 0; // 0-71: 0 none, 1-28 a second source, 29-57 a processing function
    float parameter = 0; // -1..1
    int destination = 0; // 0-15
    float depth = 0; // -1..1
};

// The words a slot compiles to, which voices copy when they bind the slot.
struct PartModSlotCompiled
{
    int source = 0; // the source id to bind (S+H turns an empty source into 99, the voice's last sample)
    float amount = 0;
    float depthFactor = 0;
    float initialState = 0;
    int kind = 0; // processing kind
};

// Compiles one slot. controlPeriod is the part's control-tick period in seconds; tempoScale is
// 1 + (120 / bpm - 1) * the cooked "Tempo to Env Rates".
PartModSlotCompiled compilePartModSlot (const PartModSlotSettings& slot, bool wavetablePart, float controlPeriod,
                                        float tempoScale) noexcept;
