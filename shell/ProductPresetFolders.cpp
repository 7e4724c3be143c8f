/*
 * Answers both folder queries from the product identity copied at construction; the content
 * locations are only referenced and must outlive this object.
 */
#include "shell/ProductPresetFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

ProductPresetFolders::ProductPresetFolders (ContentLocations& l, const juce::PluginDescription& identity,
                                            StandardFolders f)
    : locations (l),
      kind (identity.isInstrument ? 0 : 1),
      manufacturer (identity.manufacturerName),
      name (identity.descriptiveName),
      hostTag (identity.pluginFormatName),
      folders (std::move (f))
{
}

juce::File ProductPresetFolders::getFactoryPresetFolder() const
{
    return locations.findPresetFolder (kind, manufacturer, name, hostTag);
}

// Yields one folder at most. An empty File means there is none and becomes an empty array, so
// callers never get a blank path to scan.
juce::Array<juce::File> ProductPresetFolders::getUserPresetFolders (int productType) const
{
    const auto folder = getPluginPresetFolder (kind, productType, manufacturer, name, hostTag, false, folders);
    return folder == juce::File() ? juce::Array<juce::File>() : juce::Array<juce::File> { folder };
}
