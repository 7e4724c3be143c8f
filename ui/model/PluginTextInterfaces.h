#pragma once

#include <juce_core/juce_core.h>

// Extended interfaces through which a plug-in instance converts between its parameters' values and texts
// beyond what the plug-in formats offer. The editor finds them by cross-casting the processor.

class AudioPluginInstanceExtendedParameterText
{
public:
    virtual ~AudioPluginInstanceExtendedParameterText() = default;

    // The display text of any value of a parameter, not only its current one.
    virtual juce::String getParameterTextForValue (int index, float value) const = 0;
};

class AudioPluginInstanceExtendedParameterTextToValue
{
public:
    virtual ~AudioPluginInstanceExtendedParameterTextToValue() = default;

    // The normalised value that a typed text means for a parameter.
    virtual float getParameterValueForText (int index, const juce::String& text) const = 0;
};
