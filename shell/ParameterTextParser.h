#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// Reads a value text that a user typed for a parameter row, through the row's own display law (the
// function that shows a normalised value as text). A text names a value when it is one of the row's value
// names ("Split", "Frmt +3"), or a number with or without the row's unit ("3", "+3 dB", "5.5 Hz",
// "1.2 kHz" for a row shown in Hz); a number outside the row's range gives its nearest end. Anything else
// gives nothing, and the caller leaves the value as it is.
class ParameterTextParser
{
public:
    using DisplayLaw = std::function<juce::String (float)>;

    // numSteps: the row's step count (2 or more for stepped rows; anything larger than a few thousand
    // means continuous).
    static std::optional<float> parse (const juce::String& typed, const DisplayLaw& law, int numSteps);

    // The parts of a value text around its first number: "Frmt +3" is prefix "Frmt", 3, unit "".
    // "+/-0" reads as 0. Nothing when the text holds no number.
    struct Number
    {
        juce::String prefix;
        double value = 0.0;
        juce::String unit;
    };
    static std::optional<Number> readNumber (const juce::String& text);
};
