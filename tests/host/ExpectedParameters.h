#pragma once

#include <array>

namespace vantor::test
{
// A parameter of the instrument as every host must see it, in index order.
struct ExpectedParameter
{
    const char* name;
    float defaultValue;
    int numSteps;
};

inline constexpr int continuous = 2147483647; // JUCE's default step count
inline constexpr int instrumentParameterCount = 71;

extern const std::array<ExpectedParameter, instrumentParameterCount> expectedParameters;

// The value a row holds after a patch body (a state chunk or a preset) carrying `value` is loaded: the
// formant and delay-time rows are put on their steps, every other row keeps the value. A new instance
// loads the first factory preset, so it holds its defaults this way.
float valueAfterPatchLoad (int index, float value);

// What a new instance holds: the first factory preset, the instrument's default sound, which is every default but
// for the Level (it plays a little under the model patch's own), as its load leaves it.
inline constexpr float firstPresetLevel = 0.975f;
float freshInstanceValue (int index);
} // namespace vantor::test
