#pragma once

#include "engine/controls/MorrowControl.h"

#include <cstdint>
#include <span>

// Where a control row takes its target parts from.
enum class ControlTargets : std::uint8_t
{
    none, // no targets: the row is named "--"
    global, // the global part, once
    globalTwice, // the global part listed twice (the alternate id moves the second)
    part, // part `arg`
    glideParts, // parts 1, 11 and 21
    sounding, // S: the sounding parts (kind above 0, not muted), at most 24
    soundingFirst, // the first `arg` entries of S (`arg2` under program type 13)
    soundingTrimmed, // S without its 4th- and 2nd-from-last entries when it has 5 or more
    kind2, // K: the unmuted parts of kind 2, at most 24
    kind2Trimmed, // K without its 3rd-from-last and last entries when it has 5 or more
    kind2FromEnd, // the `arg`-th entry from the end of the whole kind-2 list; none when shorter
    firstKind2, // the first unmuted part of kind 2; none when there is none
    lastOfKind, // the last unmuted part of kind `arg`; none when there is none
    firstWithEffect, // the first unmuted kind-0 part holding effect `arg`; the row is not built without one
    lastWithEffect, // the last such part; the row is not built without one
    selector, // the parts of the selector code held by global `arg`, in selection variant `arg2`
    special // built by the program type's own code
};

struct ControlSource
{
    ControlTargets targets = ControlTargets::none;
    std::int16_t arg = 0;
    std::int16_t arg2 = 0;
};

// One row of a program type's row set.
struct ControlRowDefinition
{
    std::int16_t id = 0;
    const char* name = nullptr; // null: no name (label rows take their patch label)
    ControlRowKind kind = ControlRowKind::normal;
    ControlSource source {};
    std::int16_t parameter = 0;
    std::int16_t alternate = -1;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float scale = -1.0f; // below 0: range mode
    std::int16_t scaleFrom = -1; // 0 or more: relative mode, the gain is the raw value of this global
    std::int8_t style = 0;
};

// The rows of one program type: its row count and its rows.
struct ControlRowSet
{
    int rowCount = 0;
    std::span<const ControlRowDefinition> rows;
};

// The row set of a program type, or null for the types that use the assignable-knob set.
const ControlRowSet* controlRowSet (int programType) noexcept;

namespace control_rows
{
const ControlRowSet& instrument(); // program type 102
const ControlRowSet& type7();
const ControlRowSet& type16();
const ControlRowSet& type11And13();
const ControlRowSet& type12();
const ControlRowSet& type14();
const ControlRowSet& type100();
const ControlRowSet& type101();
const ControlRowSet& type103();

// Gain of each selector global of program type 7: a code is int(value × gain).
float selectorGain (int globalId) noexcept;
// Row count of the assignable-knob set.
constexpr int knobRowCount = 6;
} // namespace control_rows
