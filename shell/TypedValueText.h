#pragma once

#include <optional>

namespace juce
{
class String;
} // namespace juce

// A host parameter that tells whether a typed text names a value at all (JUCE's getValueForText can only
// answer with a number). Plug-in clients ask this when a host hands them a typed text, and report failure
// to the host, leaving the parameter as it is, when it gives nothing.
class TypedValueText
{
public:
    virtual ~TypedValueText() = default;

    // The normalised value the text names, or nothing.
    virtual std::optional<float> valueForTypedText (const juce::String& text) const = 0;
};
