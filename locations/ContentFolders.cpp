/*
 * Builds the paths of resource, synth, skin and preset folders from three base folders that
 * StandardFolders supplies as callables. Bases are read through ask and extended through childOf,
 * so an unknown base comes out as an empty file in place of a path. Sub-paths made from product
 * names are joined by productSubPath and tested before use. Among the path functions,
 * getPluginPresetFolder alone tests for a folder or creates one.
 */
#include "locations/ContentFolders.h"

#include "platform/HomeFolder.h"
#include "locations/ContentKey.h"

namespace
{
// base / names..., or an empty file when the base is unknown (so that nothing lands at the file
// system's root).
juce::File childOf (const juce::File& base, std::initializer_list<juce::String> names)
{
    if (base == juce::File())
        return {};

    auto result = base;

    for (const auto& name : names)
        result = result.getChildFile (name);

    return result;
}

juce::File ask (const std::function<juce::File()>& folder)
{
    // Calling an unset std::function would throw, so a missing one counts as an unknown folder.
    return folder ? folder() : juce::File();
}

juce::File homeOf (const StandardFolders& folders)
{
    return ask (folders.home);
}

juce::File sharedProductChild (const StandardFolders& folders, const juce::String& name)
{
    return childOf (ask (folders.commonApplicationData), { "Tremont", "REZURA", name });
}

juce::String productFolderWord (int productType, const juce::String& prefix)
{
    switch (productType)
    {
        case 0: return "QRX";
        case 1: return "Carrowmore";
        case 2: return prefix;
        // An empty word means no product level: getPluginPresetFolder leaves that folder out of
        // the path.
        default: return {};
    }
}
} // namespace

StandardFolders StandardFolders::system()
{
    // The order must match home, documents, commonApplicationData: the fields share one type, so a
    // swap would still compile.
    return { [] { return vantor::platform::homeFolder(); },
             [] { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); },
             [] { return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory); } };
}

juce::File getHomeChild (const juce::String& name, const StandardFolders& folders)
{
    return childOf (homeOf (folders), { name });
}

juce::File getResourcesFolder (const StandardFolders& folders)
{
    return getHomeChild ("Resources", folders);
}

juce::File getPagesFolder (const StandardFolders& folders)
{
    return childOf (homeOf (folders), { "Resources", "Pages" });
}

juce::File getSynthsFolder (const StandardFolders& folders)
{
    return getHomeChild ("Synths", folders);
}

juce::File getSharedResourcesFolder (const StandardFolders& folders)
{
    return sharedProductChild (folders, "Resources");
}

juce::File getSharedSynthsFolder (const StandardFolders& folders)
{
    return sharedProductChild (folders, "Synths");
}

juce::File getDocumentsSynthsFolder (const StandardFolders& folders)
{
    return childOf (ask (folders.documents), { "REZURA" });
}

juce::File getSkinFolderInHome (const juce::String& manufacturer, const juce::String& name, const juce::String& hostTag,
                                const StandardFolders& folders)
{
    // productSubPath takes the host tag before the name, unlike this function; as both are
    // strings, swapped arguments would go unnoticed.
    const auto subPath = productSubPath (manufacturer, hostTag, name);

    if (! isSafeFolderName (subPath))
        return {};

    return childOf (homeOf (folders), { "Plugin Skins", subPath });
}

juce::File getPresetFolderInHome (int kind, const juce::String& manufacturer, const juce::String& name,
                                  const juce::String& hostTag, const StandardFolders& folders)
{
    const auto subPath = productSubPath (manufacturer, hostTag, name);

    if (! isSafeFolderName (subPath))
        return {};

    return childOf (homeOf (folders), { "Plugin Presets", kindFolderWord (kind), subPath });
}

juce::File getPluginPresetFolder (int kind, int productType, const juce::String& prefix, const juce::String& name,
                                  const juce::String& hostTag, bool create, const StandardFolders& folders)
{
    const auto word = productFolderWord (productType, prefix);
    const auto subPath = productSubPath (prefix, hostTag, name);

    // The joined sub-path contains " - ", so it can't be empty or a dot name. The word can be a
    // bare prefix such as "..", which is why it gets a test of its own.
    if (! isSafeFolderName (subPath) || (word.isNotEmpty() && ! isSafeFolderName (word)))
        return {};

    auto base = childOf (ask (folders.documents), {});

    if (word.isNotEmpty())
        base = childOf (base, { word });

    // Type 2, prefix "A", kind 1, tag "VST3" and name "B" give documents / A / Plugin Presets /
    // Insert Effects / A - VST3 - B; with an empty word the first A level falls away.
    const auto candidate = childOf (base, { "Plugin Presets", kindFolderWord (kind), subPath });

    if (candidate == juce::File())
        return {};

    if (candidate.isDirectory())
        return candidate;

    if (! create)
        return {};

    if (candidate.createDirectory().failed())
        return {};

    return candidate;
}
