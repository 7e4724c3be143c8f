#pragma once

// The layouts of the MIDI controller map. The layout is the program type: types 1 to 4 add controllers
// of their own to the base entries every layout has (assignables, volume, sends), any other type uses
// the base alone.
enum class ControllerLayout : int
{
    base = 0,
    analogSynth = 1, // controllers 20-30 reach part 1's analog oscillators, filter and level
    dynamics = 2, // controller 70 reaches the dynamics global
    drawbarOrgan = 3, // controllers 12-20 reach part 1's nine drawbars, others its percussion and part 2
    modulationSlot = 4, // controllers 77 and 78 reach part 1's first modulation slot
};

constexpr int toInt (ControllerLayout layout) noexcept
{
    return static_cast<int> (layout);
}
