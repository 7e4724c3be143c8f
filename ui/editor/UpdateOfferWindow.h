#pragma once

#include "ui/widgets/AlertWindowWhoseStuffYouCanGetAt.h"

// The window that offers an update: the widgets' alert window, keeping its message for whoever asks.
class UpdateOfferWindow : public AlertWindowWhoseStuffYouCanGetAt
{
public:
    UpdateOfferWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                       juce::Component* associatedComponent)
        : AlertWindowWhoseStuffYouCanGetAt (title, message, icon, associatedComponent), messageText (message)
    {
    }

    const juce::String& getMessageText() const noexcept { return messageText; }

    // The button added with that return value, as the text button the alert window makes; null when none.
    juce::TextButton* getTextButtonWithReturnValue (int returnValue) const
    {
        return dynamic_cast<juce::TextButton*> (getButtonWithReturnValue (returnValue));
    }

    int desktopStyleFlags() const { return getDesktopWindowStyleFlags(); }

private:
    juce::String messageText;
};
