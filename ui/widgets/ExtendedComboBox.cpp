/*
 * A combo box that shows its menu asynchronously and can hand its clicks to others. Popup-menu
 * clicks go to the right-click handler; other presses go to the click handler if there is one,
 * otherwise to the normal combo box handling.
 */
#include "ui/widgets/ExtendedComboBox.h"

ExtendedComboBox::ExtendedComboBox (const juce::String& name, Style styleToUse, int, juce::Colour colour,
                                    juce::Font fontToUse, juce::MouseListener* handler)
    : ComboBoxWithSubMenus (name),
      font (std::move (fontToUse)),
      style (styleToUse),
      clickHandler (handler),
      textColour (colour)
{
    setColour (juce::ComboBox::textColourId, colour);
    setColour (juce::ComboBox::arrowColourId, colour);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (40, 40, 43));
}

void ExtendedComboBox::setTextColour (juce::Colour colour)
{
    // The arrow keeps the colour set in the constructor.
    textColour = colour;
    setColour (juce::ComboBox::textColourId, colour);
    repaint();
}

void ExtendedComboBox::setTextEntry (bool editable, int maximumLength, const juce::String& allowed)
{
    editableText = editable;
    maximumTextLength = maximumLength;
    allowedCharacters = allowed;
}

void ExtendedComboBox::showPopup()
{
    // The look-and-feel needs a label to work out the menu options. The box's first label child is
    // used, or an empty one that exists only during this call.
    juce::Label* label = nullptr;
    for (auto* child : getChildren())
        if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
            break;

    juce::Label fallback;
    auto* menu = getRootMenu();
    menu->setLookAndFeel (&getLookAndFeel());

    const auto options = getLookAndFeel().getOptionsForComboBoxPopupMenu (*this, label != nullptr ? *label : fallback);
    // The box may be deleted while the menu is open, so the callback holds a safe pointer.
    menu->showMenuAsync (options,
                         [safe = juce::Component::SafePointer<ExtendedComboBox> (this)] (int result)
                         {
                             if (safe == nullptr)
                                 return;
                             // Clears the box's own record of an open menu. A result of 0 means
                             // that nothing was chosen, and the selection stays.
                             safe->hidePopup();
                             if (result != 0)
                                 safe->setSelectedId (result, juce::sendNotificationAsync);
                         });
}

void ExtendedComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        rightClicked (*this);
        return;
    }

    // A click handler replaces the default handling, so the box does not open its menu itself.
    if (clickHandler != nullptr)
        clickHandler->mouseDown (e);
    else
        juce::ComboBox::mouseDown (e);
}

void ExtendedComboBox::rightClicked (juce::ComboBox& box)
{
    if (rightClickHandler != nullptr)
        rightClickHandler->rightClicked (box);
}
