#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the keys with the control a click in the editor gave them to.
//
// A click-to-focus window manager focuses the host's top-level window as the button goes down, so the
// editor's window (a child of it) loses the keys for a moment and takes them back as it handles the click.
// JUCE's window keeps the control that held the keys at that loss and hands them back to it when the window
// is told of their return, which comes after the click was handled: the control the click chose (a list
// control, the number field's text entry) loses the keys to the one used before it, and what the user then
// types goes there. The keeper notes the focus each click inside the editor leaves; when the change of focus
// that follows in the same turn of the message loop gave the keys back to the control the window held on to,
// it hands them to the clicked one again. Message thread only.
class KeyboardFocusKeeper final : private juce::MouseListener, private juce::FocusChangeListener, private juce::AsyncUpdater
{
public:
    explicit KeyboardFocusKeeper (juce::Component& editor);
    ~KeyboardFocusKeeper() override;

    KeyboardFocusKeeper (const KeyboardFocusKeeper&) = delete;
    KeyboardFocusKeeper& operator= (const KeyboardFocusKeeper&) = delete;

private:
    void mouseDown (const juce::MouseEvent&) override { noteClickedFocus(); }
    void mouseUp (const juce::MouseEvent&) override { noteClickedFocus(); }
    void mouseDoubleClick (const juce::MouseEvent&) override { noteClickedFocus(); }
    void globalFocusChanged (juce::Component* focused) override;
    // Forgets the click once the message loop has passed it by: JUCE tells its focus listeners before that.
    void handleAsyncUpdate() override { clicked = nullptr; }

    void noteClickedFocus();

    juce::Component& editor;
    // The component a click left the keys with, until the focus change after it has been checked or the
    // message loop has passed the click by.
    juce::Component::SafePointer<juce::Component> clicked;
};
