#pragma once

// A Sample part's articulation mode (its kind-specific dispatch id sampleArticulation, int(15.9 v)): the
// part's role in the string ensemble the globals "Model", "Hold" and "Size" select. The ensemble code
// 6 x size + hold (+ 3 for "Model 2") picks, per mode, which sample item the part plays in that ensemble,
// or none. The values are stored in presets: never renumber them; any value without a name plays the
// part's own "Wave" item, as none does.
enum class ArticulationMode : int
{
    none = 0,
    model1Layers = 1, // Model 1: the size's first item, its zone chosen by velocity layers
    model1SustainHold = 2, // Model 1 with "Hold" on "Sustain": the size's third item
    model1Loud = 3, // Model 1: the part's own item, silent while the dynamics are low
    model1AlwaysHold = 4, // Model 1 with "Hold" on "Always": the size's third item
    model2Layers = 5, // Model 2: the size's second item, its zone chosen by velocity layers
    model2SustainHold = 6, // Model 2 with "Hold" on "Sustain": the size's fourth item
    model2Loud = 7, // Model 2: the part's own item, silent while the dynamics are low
    model2AlwaysHold = 8, // Model 2 with "Hold" on "Always": the size's fourth item
};

constexpr int toInt (ArticulationMode mode) noexcept
{
    return static_cast<int> (mode);
}
