/*
 * Looks for the settings with a runtime cast, so any combo box may be passed; the new label
 * belongs to the caller.
 */
#include "ui/lookandfeel/ComboBoxLookSettings.h"

#include "ui/lookandfeel/EditLabel.h"

juce::Label* createRestrictedComboBoxLabel (juce::ComboBox& box)
{
    if (const auto* settings = dynamic_cast<const ComboBoxLookSettings*> (&box);
        settings != nullptr && settings->isTextEditable())
        return new EditLabel ({}, {}, settings->getMaximumTextLength(), settings->getAllowedCharacters());

    return new juce::Label ({}, {});
}
