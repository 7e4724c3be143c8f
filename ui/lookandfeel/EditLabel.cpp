/*
 * Applies the limits to the text editor each time the base label makes one for an edit.
 */
#include "ui/lookandfeel/EditLabel.h"

EditLabel::EditLabel (const juce::String& componentName, const juce::String& initialText, int maxLength,
                      const juce::String& allowed)
    : juce::Label (componentName, initialText), maximumLength (maxLength), allowedCharacters (allowed)
{
    // The last false keeps the typed text when the field loses the focus.
    setEditable (true, false, false);
}

juce::TextEditor* EditLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setFont (getFont());

    // A length of 0 skips the allowed characters as well.
    if (maximumLength != 0)
        editor->setInputRestrictions (maximumLength, allowedCharacters);

    editor->setIndents (1, 2);
    return editor;
}
