#pragma once

#include <cstdint>

// The vocabulary of a part's modulation slots: slot s (0-9) uses parameter ids 172 + 5s (source),
// 173 + 5s (modifier), 174 + 5s (modifier parameter), 175 + 5s (destination) and 176 + 5s (depth).
constexpr int partModSlotCount = 10;
constexpr int partModSlotFirstId = 172;
constexpr int partModSlotLastId = 221;

enum class PartModField : uint8_t { source, modifier, parameter, destination, depth };

constexpr int partModSlotOf (int id) noexcept { return (id - partModSlotFirstId) / 5; }
constexpr PartModField partModFieldOf (int id) noexcept
{
    return static_cast<PartModField> ((id - partModSlotFirstId) % 5);
}

constexpr int partModSourceCount = 29;         // 0 (none) to 28 "Amp Env"
constexpr int partModFirstModifier = 29;       // "Add"
constexpr int partModLastModifier = 57;        // "X-Fade"
constexpr int partModDestinationCount = 16;

// Display name of a source id 0-28 ("" for 0); nullptr outside.
const char* partModSourceName (int source) noexcept;
// Display name of a modifier id 29-57; nullptr outside.
const char* partModModifierName (int modifier) noexcept;
// Display name of a destination id 0-15 for a part of the given kind ("" for empty entries).
const char* partModDestinationName (int destination, int partKind) noexcept;
