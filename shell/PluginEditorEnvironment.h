/*
 * Gives an editor one object to ask about settings, updates and presets. Simple requests pass
 * straight to the update checker or the instance, while those that need a fallback, a file check
 * or an error text are written out in the source file. The class holds references only, so the
 * four objects given to the constructor must outlive it.
 */
#pragma once

#include "shell/AudioPluginInstanceWithPresets.h"
#include "shell/PluginWrapperUpdateChecker.h"
#include "ui/editor/EditorEnvironment.h"

// An instance's settings, update checker and preset files as its editor sees them.
class PluginEditorEnvironment : public EditorEnvironment
{
public:
    PluginEditorEnvironment (juce::ApplicationProperties& settings, PluginWrapperUpdateChecker& updateChecker,
                             AudioPluginInstanceWithPresets& processor, PerThreadQueues& queues);

    double readGuiScale() override;
    void writeGuiScale (double factor) override;
    juce::String getUserGuideBaseAddress() override;
    juce::String getUpdateFeedBaseAddress() override { return updateChecker.getFeedBaseAddress(); }
    void clearUpdateInfo() override { updateChecker.clearUpdateInfo(); }
    bool remindLater() override { return updateChecker.remindLater(); }
    bool hasPresetList() override { return true; }
    bool presetFileExists (int index) override { return processor.presetFileExists (index); }
    void rescanPresets() override { processor.rescanPresets(); }
    void setCurrentPresetName (const juce::String& name) override { processor.setCurrentPresetName (name); }
    juce::File getPresetFolder() override;
    // An empty result means success, here and in savePresetFile; a value is the error text.
    std::optional<juce::String> loadPresetFile (const juce::File& file) override;
    std::optional<juce::String> savePresetFile (const juce::File& file) override;
    // Never null here, since it points at the queues passed to the constructor.
    PerThreadQueues* getQueues() override { return &queues; }

private:
    juce::PluginDescription describe() const;

    juce::ApplicationProperties& settings;
    PluginWrapperUpdateChecker& updateChecker;
    AudioPluginInstanceWithPresets& processor;
    PerThreadQueues& queues;
};
