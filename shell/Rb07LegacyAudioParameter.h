#pragma once

#include "shell/TypedValueText.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One host parameter per instrument parameter, forwarding every question to the processor's indexed
// operations. JUCE publishes these with the index as the parameter id, so ids stay stable.
template <typename Processor>
class Rb07LegacyAudioParameter final : public juce::AudioPluginInstance::HostedParameter, public TypedValueText
{
public:
    Rb07LegacyAudioParameter (Processor& p, int parameterIndex) : processor (p), index (parameterIndex) {}

    juce::String getParameterID() const override { return juce::String (index); }
    float getValue() const override { return processor.getInstrumentParameter (index); }
    void setValue (float newValue) override { processor.setInstrumentParameter (index, newValue); }
    float getDefaultValue() const override { return processor.getInstrumentParameterDefault (index); }
    juce::String getName (int) const override { return processor.getInstrumentParameterName (index); }
    juce::String getLabel() const override { return {}; }
    int getNumSteps() const override { return processor.getInstrumentParameterNumSteps (index); }

    bool isDiscrete() const override
    {
        const auto steps = getNumSteps();
        return steps != juce::AudioProcessor::getDefaultNumParameterSteps() && steps >= 2;
    }

    bool isBoolean() const override { return getNumSteps() == 2; }
    juce::String getText (float value, int) const override
    {
        return processor.getInstrumentParameterText (index, value);
    }
    // A text that names no value leaves the value as it is.
    float getValueForText (const juce::String& text) const override
    {
        return valueForTypedText (text).value_or (getValue());
    }
    std::optional<float> valueForTypedText (const juce::String& text) const override
    {
        return processor.getInstrumentParameterValueForText (index, text);
    }
    bool isOrientationInverted() const override { return false; }
    bool isAutomatable() const override { return true; }
    bool isMetaParameter() const override { return true; }
    Category getCategory() const override { return genericParameter; }

private:
    Processor& processor;
    const int index;
};
