#pragma once

#include "shell/MorrowVantor.h"
#include "shell/TypedValueText.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One host parameter per instrument parameter, forwarding every question to the instrument's indexed
// operations (which check the index and sanitise the value). JUCE publishes these with the index as the
// parameter id, so ids stay stable.
class Rb07LegacyAudioParameter final : public juce::AudioPluginInstance::HostedParameter, public TypedValueText
{
public:
    Rb07LegacyAudioParameter (MorrowVantor& owner, int parameterIndex) : instrument (owner), index (parameterIndex) {}

    juce::String getParameterID() const override { return juce::String (index); }
    float getValue() const override { return instrument.getParameterValue (index); }
    void setValue (float newValue) override { instrument.setParameterValue (index, newValue); }
    float getDefaultValue() const override { return instrument.getParameterDefaultValue (index); }
    juce::String getName (int) const override { return instrument.getParameterName (index); }
    juce::String getLabel() const override { return {}; }
    int getNumSteps() const override { return instrument.getParameterNumSteps (index); }

    bool isDiscrete() const override
    {
        const auto steps = getNumSteps();
        return steps != juce::AudioProcessor::getDefaultNumParameterSteps() && steps >= 2;
    }

    bool isBoolean() const override { return getNumSteps() == 2; }
    juce::String getText (float value, int) const override
    {
        return instrument.getParameterTextForValue (index, value);
    }
    // A text that names no value leaves the value as it is.
    float getValueForText (const juce::String& text) const override
    {
        return valueForTypedText (text).value_or (getValue());
    }
    std::optional<float> valueForTypedText (const juce::String& text) const override
    {
        return instrument.getParameterValueForText (index, text);
    }
    bool isOrientationInverted() const override { return false; }
    bool isAutomatable() const override { return true; }
    bool isMetaParameter() const override { return true; }
    Category getCategory() const override { return genericParameter; }

private:
    MorrowVantor& instrument;
    const int index;
};
