#pragma once

// The program list as the VST3 client presents it: the program-change parameter's step count and the program a
// normalised value names follow the processor's program count of the moment, which grows and shrinks with the
// presets folder (JUCE fixed both at the count the instance was built with). Include after JUCE's headers (the
// client's unit does).

#include "shell/ProgramListRevision.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vantor
{
// VST3's step count of a program-change parameter over `programCount` programs: one step at least, so that a
// list that shrank to one program still has a value for it.
inline int programStepCount (int programCount) noexcept
{
    return juce::jmax (1, programCount - 1);
}

// The program a normalised value names, by VST3's rule for a parameter of that many steps.
inline int programForNormalised (double normalised, int programCount) noexcept
{
    const auto steps = programStepCount (programCount);
    return juce::jlimit (0, steps, (int) (normalised * (steps + 1)));
}

inline double normalisedForProgram (int program, int programCount) noexcept
{
    return (double) program / (double) programStepCount (programCount);
}

// The processor's side of the program-change parameter: it keeps the host's normalised value as it came, and
// reads the program it names against the processor's current count (a lock-free call for this processor), so
// a value the host sets in the audio after the list changed still names the program the host shows.
class Vst3ProgramParameter final : public juce::HostedAudioProcessorParameter
{
public:
    explicit Vst3ProgramParameter (juce::AudioProcessor& p)
        : processor (p), value ((float) normalisedForProgram (p.getCurrentProgram(), p.getNumPrograms()))
    {
    }

    // The program the value names now.
    int getProgram() const noexcept { return programForNormalised (value.load(), processor.getNumPrograms()); }

    juce::String getParameterID() const override { return "juceProgramParameter"; }
    float getValue() const override { return value.load(); }
    void setValue (float newValue) override { value.store (newValue); }
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int maximumLength) const override
    {
        return juce::String ("Program").substring (0, maximumLength);
    }
    juce::String getLabel() const override { return {}; }
    int getNumSteps() const override { return programStepCount (processor.getNumPrograms()) + 1; }
    bool isDiscrete() const override { return true; }

    juce::String getText (float normalised, int) const override
    {
        return processor.getProgramName (programForNormalised (normalised, processor.getNumPrograms()));
    }

    float getValueForText (const juce::String& text) const override
    {
        const auto count = processor.getNumPrograms();
        for (int i = 0; i < count; ++i)
            if (processor.getProgramName (i) == text)
                return (float) normalisedForProgram (i, count);
        return value.load();
    }

private:
    juce::AudioProcessor& processor;
    std::atomic<float> value;
};
} // namespace vantor
