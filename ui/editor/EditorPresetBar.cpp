/*
 * Keeps a combo box with two square arrow buttons at its right and passes their clicks on to
 * callbacks the owner may leave empty. A free function refills such a box from a processor.
 */
#include "ui/editor/EditorPresetBar.h"

#include <juce_audio_processors/juce_audio_processors.h>

EditorPresetBar::EditorPresetBar()
{
    addAndMakeVisible (box);
    addAndMakeVisible (previous);
    addAndMakeVisible (next);
    previous.onClick = [this]
    {
        if (onPrevious)
            onPrevious();
    };
    next.onClick = [this]
    {
        if (onNext)
            onNext();
    };
}

void EditorPresetBar::resized()
{
    auto area = getLocalBounds();
    const auto side = area.getHeight();
    next.setBounds (area.removeFromRight (side).reduced (6));
    previous.setBounds (area.removeFromRight (side).reduced (6));
    box.setBounds (area.reduced (0, 2));
}

void fillPresetComboBox (juce::ComboBox& box, juce::AudioProcessor* processor)
{
    box.clear (juce::dontSendNotification);

    if (processor == nullptr)
        return;

    for (int i = 0; i < processor->getNumPrograms(); ++i)
    {
        const auto name = processor->getProgramName (i);
        // JUCE keeps id 0 for "nothing selected" and does not take an item without text, hence the
        // + 1 and the placeholder.
        box.addItem (name.isNotEmpty() ? name : juce::String ("(unnamed)"), i + 1);
    }

    box.setSelectedId (processor->getCurrentProgram() + 1, juce::dontSendNotification);
}
