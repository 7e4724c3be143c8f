#include "ui/editor/KeyboardFocusKeeper.h"

#include <utility>

KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& e) : editor (e)
{
    // Listeners of a parent hear a child's mouse events after the child has handled them.
    editor.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardFocusKeeper::~KeyboardFocusKeeper()
{
    cancelPendingUpdate();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    editor.removeMouseListener (this);
}

void KeyboardFocusKeeper::noteClickedFocus()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && editor.isParentOf (focused))
    {
        clicked = focused;
        triggerAsyncUpdate();
    }
}

void KeyboardFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    // Told once the focus changes of a turn of the message loop have settled (JUCE calls its focus listeners
    // asynchronously, through a message posted at the first change, before the one the click posted).
    const juce::Component::SafePointer<juce::Component> target = std::exchange (clicked, nullptr);
    if (target == nullptr || focused == nullptr || focused == target.getComponent())
        return;

    // Only the window's return of the keys to the control it held on to is undone; a control that took the
    // keys on purpose after the click (an overlay opening, a list handing them on) keeps them.
    auto* peer = editor.getPeer();
    if (peer == nullptr || focused != peer->getLastFocusedSubcomponent())
        return;

    if (editor.isParentOf (target) && target->isShowing() && target->getWantsKeyboardFocus())
        target->grabKeyboardFocus();
}
