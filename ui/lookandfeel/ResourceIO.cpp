/*
 * Finds resource files by relative name and keeps their bytes in memory. A request goes from
 * getImage to get, which looks in the cache and, on a miss, asks getFile for a path, the shared
 * folder coming before the product's own. A refused name yields an empty File, which get reports
 * as ResourceMissing like an absent one.
 */
#include "ui/lookandfeel/ResourceIO.h"

#include "locations/ContentFolders.h"
#include "ui/lookandfeel/ImageDecoding.h"
#include "ui/lookandfeel/SharedTexts.h"
#include "ui/lookandfeel/SingletonDeletedAtShutdown.h"

namespace
{
bool isConfinedName (const juce::String& name)
{
    // Resource names are fixed paths below the resources folders; anything that could step out is
    // never looked up.
    if (name.isEmpty() || name.startsWithChar ('/') || name.startsWithChar ('~') || name.containsChar ('\\'))
        return false;

    // Only a whole part counts: "graphics/../a.png" is refused, while "a..b.png" passes.
    juce::StringArray parts;
    parts.addTokens (name, "/", "");
    return ! parts.contains ("..");
}
} // namespace

// utf8 is built from message, so message must stay declared first in the class.
ResourceMissing::ResourceMissing (const juce::String& name)
    : message ("Resource missing: " + name), utf8 (message.toStdString())
{
}

ResourceIO& ResourceIO::getInstance()
{
    static TrackingPointer<SingletonDeletedAtShutdown<ResourceIO>> pointer;
    return getOrCreateSingleton (pointer, [] { return new SingletonDeletedAtShutdown<ResourceIO>(); });
}

juce::File ResourceIO::getFile (const juce::String& name) const
{
    if (! isConfinedName (name))
        return {};

    const auto shared = getSharedResourcesFolder();

    if (shared != juce::File())
    {
        const auto file = shared.getChildFile (name);

        if (file.existsAsFile())
            return file;
    }

    const auto own = getResourcesFolder();
    return own != juce::File() ? own.getChildFile (name) : juce::File();
}

const juce::MemoryBlock& ResourceIO::get (const juce::String& name)
{
    if (const auto found = cache.find (name); found != cache.end())
        return found->second;

    const auto file = getFile (name);

    if (file == juce::File() || ! file.existsAsFile())
        throw ResourceMissing (name);

    // References to unordered_map values survive rehashing and no entry is erased here, so
    // returned blocks stay valid as the cache grows.
    auto& block = cache[name];
    juce::FileInputStream input (file);

    if (input.openedOk())
        input.readIntoMemoryBlock (block);

    return block;
}

juce::Image ResourceIO::getImage (const juce::String& name)
{
    const auto& block = get (juce::String ("graphics") + resourcePathSeparator + name + ".png");
    return ImageDecoding::getCachedFromMemory (block.getData(), block.getSize());
}
