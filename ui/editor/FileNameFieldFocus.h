#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives the keys of JUCE's own file chooser dialog (the one shown where the desktop offers no chooser of its
// own) to its file-name field, with the field's text selected: a dialog that saves asks first of all for a
// name, and typing at once should replace it. The dialog's window hands the keys to the dialog itself when the
// window system gives it the focus (after it opened), so the field takes them back whenever that happens while
// the dialog is open. The field answers Escape as the rest of the dialog does (the dialog's button for Escape,
// its Cancel); a text field would otherwise keep the key for itself. Message thread only.
class FileNameFieldFocus final : private juce::FocusChangeListener, private juce::KeyListener
{
public:
    // Works on the file chooser dialog that is the front modal component; does nothing when there is none (a
    // native chooser shows its own).
    FileNameFieldFocus();
    ~FileNameFieldFocus() override;

    FileNameFieldFocus (const FileNameFieldFocus&) = delete;
    FileNameFieldFocus& operator= (const FileNameFieldFocus&) = delete;

    // The name field of the dialog it works on; null when it found none or the dialog has gone.
    juce::TextEditor* getNameField() const noexcept { return field.getComponent(); }

    // The name field inside `dialog`: the editable text field of the file browser in it; null when there is none.
    static juce::TextEditor* findNameField (juce::Component& dialog);

private:
    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void focusNameField();

    juce::Component::SafePointer<juce::Component> dialog;
    juce::Component::SafePointer<juce::TextEditor> field;
};
