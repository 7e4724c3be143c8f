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
} // namespace vantor::test
