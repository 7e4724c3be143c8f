#pragma once

#include "ui/overlays/TouchKeyboard.h"
#include "ui/widgets/TouchDrawableButtons.h"

#include <functional>

// The one-line text field of the text-entry overlay: a text editor driven by an on-screen keyboard's signals
// (or a hardware keyboard), with a round clear button at its right end. It reports the committed text, or a
// dismissal (an empty text where none is allowed, or the keyboard focus leaving). Message thread only.
class TextEditField : public juce::TextEditor, public HWFocusable, public TypedSignalListener<void>
{
public:
    // The keyboard must outlive the field.
    explicit TextEditField (TouchKeyboard* keyboard);
    ~TextEditField() override;

    Signal<void, LockingPolicies::UIThreadOnly> dismissed;
    Signal<juce::String, LockingPolicies::UIThreadOnly> textCommitted;
    bool allowEmptyText = false;
    std::function<juce::String (const juce::String&)> textTransform;

    void insertCharacter (juce::juce_wchar c);
    void commit();

    TouchDrawableButton& getClearButton() noexcept { return *clearButton; }

    void hwKeyPressed (int key) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void enablementChanged() override;
    void visibilityChanged() override;
    void resized() override;

private:
    Trackable* receiver() noexcept { return static_cast<TypedSignalListener<void>*> (this); }

    std::unique_ptr<TouchDrawableButton> clearButton;
    TouchKeyboard* keyboard;
};
