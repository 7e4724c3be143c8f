/*
 * Finds a product's folders by trying name patterns below a set of roots that the constructor
 * fills and nothing changes afterwards. Each folder lookup builds a ContentKey and goes through
 * cachedLookup with the cache of its own kind; on a miss the disk search runs while the lock is
 * held. Content is looked for in the roots only, while presets and skins fall back to the home
 * folder. The overloads that take a plug-in description reduce it to a key and forward its fields.
 */
#include "locations/ContentLocations.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Only archives directly in the folder count; one in a subfolder does not qualify it.
bool holdsContentArchive (const juce::File& folder)
{
    return folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFiles, "*.big") > 0;
}
} // namespace

bool ContentLocations::RootOrder::operator() (const juce::File& a, const juce::File& b) const
{
    const auto& pathA = a.getFullPathName();
    const auto& pathB = b.getFullPathName();

    if (const auto order = pathA.compareIgnoreCase (pathB); order != 0)
        return order < 0;

    // Reached only when the paths match apart from case. Without this step the set would take
    // "/a/synths" for a duplicate of "/a/Synths" and drop it; identical paths still compare equal,
    // so a folder named by two sources is kept once.
    return pathA.compare (pathB) < 0;
}

ContentLocations::ContentLocations (StandardFolders standardFolders) : folders (std::move (standardFolders))
{
    const auto documentsSynths = [this]
    {
        // An empty result must stay empty: appending "Synths" to it would give a path that no
        // longer compares as empty.
        const auto rezura = getDocumentsSynthsFolder (folders);
        return rezura == juce::File() ? juce::File() : rezura.getChildFile ("Synths");
    };

    // A folder that does not exist yet is left out for the lifetime of this object. The order of
    // this list has no effect, since the set sorts its entries.
    for (const auto& candidate : { getSynthsFolder (folders), getSharedSynthsFolder (folders), documentsSynths() })
        if (candidate != juce::File() && candidate.isDirectory())
            roots.insert (candidate);
}

std::vector<juce::File> ContentLocations::getRoots() const
{
    return { roots.begin(), roots.end() };
}

juce::File ContentLocations::searchRoots (const ContentKey& key, const juce::String& leaf) const
{
    const auto subPath = key.productSubPath();
    const auto kindWord = kindFolderWord (key.kind);

    for (const auto& root : roots)
    {
        // In order: root/kind/subPath/leaf, root/subPath/leaf, root/name/leaf. A part that fails
        // the name check leaves an empty entry, which the loop below skips. All three are tried in
        // one root before the next root is looked at.
        const juce::File candidates[] = {
            isSafeFolderName (subPath) ? root.getChildFile (kindWord).getChildFile (subPath).getChildFile (leaf)
                                       : juce::File(),
            isSafeFolderName (subPath) ? root.getChildFile (subPath).getChildFile (leaf) : juce::File(),
            isSafeFolderName (key.name) ? root.getChildFile (key.name).getChildFile (leaf) : juce::File(),
        };

        for (const auto& candidate : candidates)
            if (candidate != juce::File() && candidate.isDirectory())
                return candidate;
    }

    return {};
}

template <typename InHome>
juce::File ContentLocations::searchRootsThenHome (const ContentKey& key, const juce::String& leaf, InHome&& inHome) const
{
    if (auto found = searchRoots (key, leaf); found != juce::File())
        return found;

    // Called only when no root has a match, so a folder below a root wins over the one in the home
    // folder.
    const auto folder = inHome();
    return folder != juce::File() && folder.isDirectory() ? folder : juce::File();
}

template <typename Lookup>
juce::File ContentLocations::cachedLookup (Cache& cache, const ContentKey& key, Lookup&& lookup)
{
    // One lock serves all three caches and stays held during the lookup, so a slow disk search
    // makes other callers wait. The lookup must not call back into cachedLookup: the mutex is not
    // recursive.
    const std::scoped_lock lock (cacheLock);

    // A hit is returned without looking at the disk again, even if the folder has since been
    // removed.
    if (const auto hit = cache.find (key); hit != cache.end())
        return hit->second;

    auto result = lookup();

    if (result != juce::File())
        cache.emplace (key, result);

    return result;
}

juce::File ContentLocations::findContentFolderUncached (const ContentKey& key) const
{
    // This pass covers every root before any "Content" folder is considered. With roots A and B,
    // an archive in B/Foo wins over an existing A/Foo/Content.
    if (isSafeFolderName (key.name))
        for (const auto& root : roots)
            if (const auto candidate = root.getChildFile (key.name); holdsContentArchive (candidate))
                return candidate;

    return searchRoots (key, "Content");
}

juce::File ContentLocations::findContentFolder (int kind, const juce::String& manufacturer, const juce::String& name,
                                                const juce::String& hostTag)
{
    const ContentKey key { kind, manufacturer, name, hostTag };
    return cachedLookup (contentCache, key, [&] { return findContentFolderUncached (key); });
}

juce::File ContentLocations::findPresetFolder (int kind, const juce::String& manufacturer, const juce::String& name,
                                               const juce::String& hostTag)
{
    const ContentKey key { kind, manufacturer, name, hostTag };

    return cachedLookup (presetCache, key,
                         [&]
                         {
                             return searchRootsThenHome (
                                 key, "Presets",
                                 [&] { return getPresetFolderInHome (kind, manufacturer, name, hostTag, folders); });
                         });
}

juce::File ContentLocations::findSkinFolder (int kind, const juce::String& manufacturer, const juce::String& name,
                                             const juce::String& hostTag)
{
    const ContentKey key { kind, manufacturer, name, hostTag };

    return cachedLookup (skinCache, key,
                         [&]
                         {
                             // The home lookup for skins takes no kind; only the search below the
                             // roots uses it.
                             return searchRootsThenHome (
                                 key, "Plugin Skins",
                                 [&] { return getSkinFolderInHome (manufacturer, name, hostTag, folders); });
                         });
}

juce::File ContentLocations::findContentFolder (const juce::PluginDescription& identity)
{
    const auto key = ContentKey::fromIdentity (identity);
    return findContentFolder (key.kind, key.manufacturer, key.name, key.hostTag);
}

juce::File ContentLocations::findPresetFolder (const juce::PluginDescription& identity)
{
    const auto key = ContentKey::fromIdentity (identity);
    return findPresetFolder (key.kind, key.manufacturer, key.name, key.hostTag);
}

juce::File ContentLocations::findSkinFolder (const juce::PluginDescription& identity)
{
    const auto key = ContentKey::fromIdentity (identity);
    return findSkinFolder (key.kind, key.manufacturer, key.name, key.hostTag);
}

ContentArchiveLocation ContentLocations::findContentArchive (const juce::PluginDescription& identity,
                                                             const juce::String& nameOverride)
{
    auto key = ContentKey::fromIdentity (identity);

    if (nameOverride.isNotEmpty())
        key.name = nameOverride;

    const auto folder = findContentFolder (key.kind, key.manufacturer, key.name, key.hostTag);

    // The folder may have been found through the product's sub-path, so the name still needs its
    // own check before it becomes part of a file name.
    if (folder == juce::File() || ! isSafeFolderName (key.name))
        return {};

    // The extension is appended, not replaced: "Foo 1.2" gives "Foo 1.2.big". The file itself is
    // not tested here, so `found` speaks for the folder only.
    return { folder.getChildFile (key.name + ".big"), true };
}

ContentLocations& sharedContentLocations()
{
    // Initialised once even when several threads arrive together; its roots then stay fixed for
    // the rest of the process.
    static ContentLocations locations;
    return locations;
}
