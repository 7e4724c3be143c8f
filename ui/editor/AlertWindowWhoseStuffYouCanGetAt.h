/*
 * Adds each button through the base class, then finds it among the children by its label and
 * stores its pointer under the return value for later lookups.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// An alert window whose buttons can be found by their return value, for giving them actions of their own.
class AlertWindowWhoseStuffYouCanGetAt : public juce::AlertWindow
{
public:
    AlertWindowWhoseStuffYouCanGetAt (const juce::String& title, const juce::String& message,
                                      juce::MessageBoxIconType icon, juce::Component* associatedComponent)
        : juce::AlertWindow (title, message, icon, associatedComponent), messageText (message)
    {
    }

    const juce::String& getMessageText() const noexcept { return messageText; }

    void addButtonWithReturnValue (const juce::String& text, int returnValue)
    {
        addButton (text, returnValue);
        // The pointers are only borrowed: the alert window owns its buttons, so none may be used
        // after the window is gone. If two buttons share a label, the last matching child is
        // stored.
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child);
                button != nullptr && button->getButtonText() == text)
                buttons[returnValue] = button;
    }

    juce::TextButton* getButtonWithReturnValue (int returnValue) const
    {
        // An unknown return value gives null, so callers must check.
        const auto found = buttons.find (returnValue);
        return found != buttons.end() ? found->second : nullptr;
    }

    int desktopStyleFlags() const { return getDesktopWindowStyleFlags(); }

private:
    juce::String messageText;
    std::map<int, juce::TextButton*> buttons;
};
