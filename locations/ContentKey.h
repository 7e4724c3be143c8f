#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class PluginDescription;
} // namespace juce

// The identity of a product whose folders are looked up: kind (0 instrument, 1 effect), manufacturer,
// product name and host tag. Keys order by kind, then by the three texts (case-sensitive).
struct ContentKey
{
    int kind = 0;
    juce::String manufacturer;
    juce::String name;
    juce::String hostTag;

    // kind from the identity's is-instrument flag, manufacturer, descriptive name and format name (host tag).
    static ContentKey fromIdentity (const juce::PluginDescription& identity);

    // The one folder name that holds this product's files below a root.
    juce::String productSubPath() const;

    bool operator<(const ContentKey& other) const;
    bool operator== (const ContentKey& other) const;
};

// "manufacturer - hostTag - name", or "hostTag - name" when the manufacturer is empty.
juce::String productSubPath (const juce::String& manufacturer, const juce::String& hostTag, const juce::String& name);

// "Instruments" for kind 0, "Insert Effects" for kind 1, "Plugin" for any other kind.
juce::String kindFolderWord (int kind);

// True when the text can be used as one folder name below another folder: not empty, no '/', not "."
// or "..", not starting with '~'. Product names arrive from identities and stored presets; anything else could lead a lookup
// (or a folder creation) outside the folder it belongs in.
bool isSafeFolderName (const juce::String& text);
