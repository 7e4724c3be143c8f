#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The top bar's preset bar: the preset box ("presetCombo") between the "Previous preset" and "Next
// preset" buttons.
class EditorPresetBar : public juce::Component
{
public:
    EditorPresetBar();

    juce::ComboBox& getComboBox() noexcept { return box; }
    juce::Button& getPreviousButton() noexcept { return previous; }
    juce::Button& getNextButton() noexcept { return next; }

    std::function<void()> onPrevious;
    std::function<void()> onNext;

    void resized() override;

private:
    juce::ComboBox box { "presetCombo" };
    juce::ArrowButton previous { "Previous preset", 0.75f, juce::Colour (0xffd2c9b8) };
    juce::ArrowButton next { "Next preset", 0.25f, juce::Colour (0xffd2c9b8) };
};

// Fills the preset box with the processor's programs (ids are index + 1) and selects the current one,
// without notifying.
void fillPresetComboBox (juce::ComboBox& box, juce::AudioProcessor* processor);
