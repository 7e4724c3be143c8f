/*
 * Answers an editor's requests from the user settings, the preset helpers and the plug-in
 * instance. Settings calls fetch the settings file each time and fall back to a default, or do
 * nothing, when there is none. Preset folder, load and save calls start from a fresh description
 * of the instance, which picks the folder, decides whether a file belongs to it and goes along
 * with a saved state.
 */
#include "shell/PluginEditorEnvironment.h"

#include "locations/ContentFolders.h"
#include "platform/Utf8Text.h"
#include "shell/PluginStateFile.h"
#include "shell/SettingsFile.h"

PluginEditorEnvironment::PluginEditorEnvironment (juce::ApplicationProperties& s, PluginWrapperUpdateChecker& checker,
                                                  AudioPluginInstanceWithPresets& p, PerThreadQueues& q)
    : settings (s), updateChecker (checker), processor (p), queues (q)
{
}

juce::PluginDescription PluginEditorEnvironment::describe() const
{
    juce::PluginDescription description;
    processor.fillInPluginDescription (description);
    return description;
}

double PluginEditorEnvironment::readGuiScale()
{
    auto* file = settings.getUserSettings();
    return file != nullptr ? file->getDoubleValue (SettingsKeys::guiScale, 1.0) : 1.0;
}

void PluginEditorEnvironment::writeGuiScale (double factor)
{
    if (auto* file = settings.getUserSettings())
    {
        file->setValue (SettingsKeys::guiScale, factor);
        // Saves at once, so the new scale does not depend on a later save of the settings file.
        file->saveIfNeeded();
    }
}

juce::String PluginEditorEnvironment::getUserGuideBaseAddress()
{
    auto* file = settings.getUserSettings();
    return file != nullptr ? file->getValue (SettingsKeys::userGuideAddress).trim() : juce::String();
}

juce::File PluginEditorEnvironment::getPresetFolder()
{
    const auto d = describe();
    return getPluginPresetFolder (d.isInstrument ? 0 : 1, 2, d.manufacturerName, d.name, d.pluginFormatName, true);
}

std::optional<juce::String> PluginEditorEnvironment::loadPresetFile (const juce::File& file)
{
    const auto d = describe();

    // Checked before loading, so a file made for another plug-in is turned away without reaching
    // the instance.
    if (! isPluginStateFileFor (file, d))
        return "This preset file is not for " + d.descriptiveName;

    if (processor.loadPresetFile (file))
        return std::nullopt;

    auto text = "Unable to load " + file.getFileName();
    // Status 0 adds no second line: the text then ends after the file name.
    if (const auto status = processor.getLastLoadStatus(); status != 0)
        text << "\nError: " << AudioPluginInstanceWithPresets::presetLoadStatusText (status);
    return text;
}

std::optional<juce::String> PluginEditorEnvironment::savePresetFile (const juce::File& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const auto result = savePluginStateFile (file, state, describe(), file.getFileNameWithoutExtension());
    if (result.code != 0)
        return textFromUtf8 (result.message.c_str());

    return std::nullopt;
}
