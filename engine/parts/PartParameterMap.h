#pragma once

#include "engine/PartDispatchId.h"
#include "engine/parts/PartSettings.h"

// How a part parameter's value m (0..1, after knob modulation) becomes its cooked setting.
// The dispatch id is the parameter id, except that ids 17-48 become 256 + 32 * kind + id.
enum class PartCook : uint8_t
{
    stored, // nothing to cook
    special, // cooked by MorrowElement itself
    affine, // float: a * m + b
    power, // float: a * m^arg + b
    flag, // int: m > 0.5
    choice, // int: int(m * a)
    select, // float: m > 0.5 ? a : b
    blend, // float: a * B_arg(m) + b (controller blend family arg)
    time, // float: T(B_arg(m)) in seconds (arg -1: no blend)
    ticks, // float: T(m) * control rate + 1, in control ticks
    sustain, // float: x = B_arg(m); 1e-8 below 1e-8, else min(x, 0.99)
    slope, // float: exp(15 - 20m) from 0.52, -exp(20m - 5) up to 0.48, else 0
    exp, // float: exp(a * m + b)
    decibels // float: 10^((a * m + b) / 20)
};

enum PartMark : uint8_t
{
    partMarkCounter = 1, // the settings version moves afterwards
    partMarkRestart = 2 // the shared restart marker is set afterwards
};

struct PartParameterRow
{
    uint16_t id = 0;
    PartCook cook = PartCook::stored;
    uint16_t target = 0; // a PartFloat or (flag, choice) a PartInt
    float a = 0.0f;
    float b = 0.0f;
    int8_t arg = -1;
    uint8_t marks = 0;

    PartFloat floatTarget() const noexcept { return static_cast<PartFloat> (target); }
    PartInt intTarget() const noexcept { return static_cast<PartInt> (target); }
    bool writesInt() const noexcept { return cook == PartCook::flag || cook == PartCook::choice; }
};

constexpr int partDispatchIdCount = 465; // 0-255 common ids, 273-464 the kind-specific ids of kinds 0-5
constexpr int partLastCookedDispatchId = toInt (PartDispatchId::lastCooked);

// The row of a dispatch id; ids without a row (and ids out of range) are stored only.
const PartParameterRow& partParameterRow (int dispatchId) noexcept;

// Dispatch id of a folded id 0-255 for a part of the given kind.
constexpr int partDispatchId (int id, int kind) noexcept
{
    return isKindSpecific (id) ? 256 + 32 * kind + id : id;
}

// Fold of a parameter id above 256 onto 1-48 (the remainder takes the sign of the dividend).
constexpr int foldPartParameterId (int id) noexcept
{
    return id > 256 ? toInt (PartParameterId::kindFirst) + (id - 273) % 32 : id;
}

constexpr bool isPartEffectParameter (int dispatchId) noexcept
{
    return dispatchId >= toInt (PartDispatchId::effectParameterFirst)
           && dispatchId <= toInt (PartDispatchId::effectParameterLast);
}
