/*
 * Fills a JUCE plug-in description for a stereo synth from the caller's name, code and identifier
 * plus fixed values.
 */
#include "shell/PluginIdentity.h"

PluginIdentity makePluginIdentity (const juce::String& name, int code, const juce::String& identifier)
{
    PluginIdentity identity;
    identity.name = name;
    identity.descriptiveName = name;
    identity.manufacturerName = kManufacturerName;
    identity.version = {};
    // With an empty identifier, the name "My Synth" gives "QRX:MySynth".
    identity.fileOrIdentifier = identifier.isNotEmpty() ? identifier
                                                        : juce::String (kHostTag) + ":" + name.removeCharacters (" ");
    identity.lastFileModTime = juce::Time (0);
    identity.lastInfoUpdateTime = juce::Time (0);
    // isDuplicateOf compares both ids and fileOrIdentifier, so changing one stops saved preset
    // files from matching.
    identity.uniqueId = code;
    identity.deprecatedUid = code;
    identity.isInstrument = true;
    identity.numInputChannels = 0;
    identity.numOutputChannels = 2;
    identity.hasSharedContainer = false;
    identity.category = "Synth";
    identity.pluginFormatName = kHostTag;
    return identity;
}
