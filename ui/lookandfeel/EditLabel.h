#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label that edits on a single click and limits what may be typed: a maximum length (0 for no
// restriction at all) and the characters allowed (empty for any).
class EditLabel : public juce::Label
{
public:
    EditLabel (const juce::String& componentName, const juce::String& initialText, int maximumLength,
               const juce::String& allowedCharacters);

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    int maximumLength;
    juce::String allowedCharacters;
};
