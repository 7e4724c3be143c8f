#pragma once

#include "shell/AudioPluginInstanceWithPresets.h"
#include "locations/ContentLocations.h"

// The preset folders of one product: the factory folder the content locations find, and the user
// folders in the documents folder (never created here).
class ProductPresetFolders final : public PresetFolderSource
{
public:
    ProductPresetFolders (ContentLocations& locations, const juce::PluginDescription& identity,
                          StandardFolders folders = StandardFolders::system());

    juce::File getFactoryPresetFolder() const override;
    juce::Array<juce::File> getUserPresetFolders (int productType) const override;

private:
    ContentLocations& locations;
    const int kind;
    const juce::String manufacturer, name, hostTag;
    const StandardFolders folders;
};
