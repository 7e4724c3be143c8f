#pragma once

// How a part's quick-edit knob turns its value into a bend of its destinations (int(3.9 v) of part
// parameters knob1Mode and knob2Mode). The values are stored in presets: never renumber them.
enum class KnobMode : int
{
    positive = 0, // the value as it is (also any value without a name here)
    negative = 1, // value - 1
    bipolar = 2, // value - 0.5, doubled in the layered program type
    toggle = 3, // "Switch": 1 above the middle, else 0
};

constexpr int toInt (KnobMode mode) noexcept
{
    return static_cast<int> (mode);
}
