/*
 * Identifies a product by kind, manufacturer, name and host tag, and turns that identity into
 * folder names. A key is filled from a plug-in description, can be sorted and compared, and passes
 * its texts to the free productSubPath function for its folder name.
 */
#include "locations/ContentKey.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <tuple>

ContentKey ContentKey::fromIdentity (const juce::PluginDescription& identity)
{
    return { identity.isInstrument ? 0 : 1, identity.manufacturerName, identity.descriptiveName,
             identity.pluginFormatName };
}

juce::String ContentKey::productSubPath() const
{
    return ::productSubPath (manufacturer, hostTag, name);
}

bool ContentKey::operator<(const ContentKey& other) const
{
    // Has to tie the same fields as operator==, or sorted containers and equality would disagree
    // on which keys are the same.
    return std::tie (kind, manufacturer, name, hostTag)
           < std::tie (other.kind, other.manufacturer, other.name, other.hostTag);
}

bool ContentKey::operator== (const ContentKey& other) const
{
    return std::tie (kind, manufacturer, name, hostTag)
           == std::tie (other.kind, other.manufacturer, other.name, other.hostTag);
}

juce::String productSubPath (const juce::String& manufacturer, const juce::String& hostTag, const juce::String& name)
{
    // Without this case an empty manufacturer would leave the folder name starting with " - ".
    if (manufacturer.isNotEmpty())
        return manufacturer + " - " + hostTag + " - " + name;

    return hostTag + " - " + name;
}

juce::String kindFolderWord (int kind)
{
    switch (kind)
    {
        case 0: return "Instruments";
        case 1: return "Insert Effects";
        default: return "Plugin";
    }
}

bool isSafeFolderName (const juce::String& text)
{
    // juce::File::getChildFile takes a name that starts with '~' as a path in a user's home folder.
    return text.isNotEmpty() && text != "." && text != ".." && ! text.containsChar ('/') && ! text.startsWithChar ('~');
}
