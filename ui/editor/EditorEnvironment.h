#pragma once

#include "runtime/PerThreadQueues.h"
#include "locations/CheckForUpdates.h"
#include "ui/model/DataModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// What an editor needs of its plug-in instance beyond the processor: the user settings, the update
// offers and the preset files. The instance implements it; the editor's layer cannot reach the instance's
// own classes. Message thread only.
class EditorEnvironment
{
public:
    virtual ~EditorEnvironment() = default;

    // "GUI Scale" as stored (1.0 when missing), and storing a new one (saved at once).
    virtual double readGuiScale() = 0;
    virtual void writeGuiScale (double factor) = 0;

    // The base address ("https://host") of the maker's site the user guide lies on; empty: none.
    virtual juce::String getUserGuideBaseAddress() = 0;

    // The update feed's base address: download links are opened only on its host.
    virtual juce::String getUpdateFeedBaseAddress() = 0;
    virtual void clearUpdateInfo() = 0;
    virtual bool remindLater() = 0;

    // Presets. Texts returned are the failure to show; nothing on success.
    virtual bool hasPresetList() = 0;
    virtual bool presetFileExists (int index) = 0;
    virtual void rescanPresets() = 0;
    virtual void setCurrentPresetName (const juce::String& name) = 0;
    virtual juce::File getPresetFolder() = 0;
    virtual std::optional<juce::String> loadPresetFile (const juce::File& file) = 0;
    virtual std::optional<juce::String> savePresetFile (const juce::File& file) = 0;

    // The instance's queues between the message thread and the audio side, through which the page's
    // controls reach the processor; null when the processor has none (the page then binds to nothing).
    virtual PerThreadQueues* getQueues() = 0;
};

// Resolves nothing: every handle is unbound.
class EmptyDataModel : public NumericDataModel<juce::String>
{
public:
    ElementPtr getElement (const juce::String&) override { return {}; }
};
