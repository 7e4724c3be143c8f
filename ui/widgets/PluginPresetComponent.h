#pragma once

#include "runtime/Signal.h"
#include "ui/lookandfeel/ImageTextButton.h"
#include "ui/widgets/ExtendedComboBox.h"

// The previous / next preset arrows of the preset bar; the editor connects to the two signals.
class UpDownButton : public juce::Component, public juce::Button::Listener
{
public:
    UpDownButton();
    ~UpDownButton() override;

    Signal<void, LockingPolicies::UIThreadOnly> previousClicked;
    Signal<void, LockingPolicies::UIThreadOnly> nextClicked;

    ImageTextButton& getPreviousButton() noexcept { return previousButton; }
    ImageTextButton& getNextButton() noexcept { return nextButton; }

    void buttonClicked (juce::Button*) override;
    void resized() override;

    // The 7 x 4 grey arrow of a button, pointing up or down.
    static juce::Image arrowImage (bool pointsUp);

private:
    ImageTextButton previousButton;
    ImageTextButton nextButton;
};

// The preset bar of the editor's top bar: the arrows beside a combo box of programs, which the editor
// fills (fillPresetComboBox) and listens to.
class PluginPresetComponent : public juce::Component
{
public:
    PluginPresetComponent();

    UpDownButton& getUpDownButton() noexcept { return upDown; }
    ExtendedComboBox& getComboBox() noexcept { return comboBox; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    UpDownButton upDown;
    ExtendedComboBox comboBox;
};
