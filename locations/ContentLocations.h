#pragma once

#include "locations/ContentFolders.h"
#include "locations/ContentKey.h"

#include <juce_core/juce_core.h>

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace juce
{
class PluginDescription;
} // namespace juce

// Where a product's content archive is, when it was found. Without a content folder there is no
// archive: `found` is false and `file` is empty, and the caller skips loading.
struct ContentArchiveLocation
{
    juce::File file;
    bool found = false;
};

// Finds the folders of a product (content, factory presets, skin) below a set of roots and remembers
// what it found. The roots are home / "Synths", the shared application-data "Synths" folder and
// documents / "REZURA" / "Synths", those that exist, searched in the order of their paths compared
// without regard to case. Misses are looked up again at the next call.
class ContentLocations
{
public:
    explicit ContentLocations (StandardFolders folders = StandardFolders::system());

    juce::File findContentFolder (const juce::PluginDescription& identity);
    juce::File findContentFolder (int kind, const juce::String& manufacturer, const juce::String& name,
                                  const juce::String& hostTag);

    juce::File findPresetFolder (const juce::PluginDescription& identity);
    juce::File findPresetFolder (int kind, const juce::String& manufacturer, const juce::String& name,
                                 const juce::String& hostTag);

    juce::File findSkinFolder (const juce::PluginDescription& identity);
    juce::File findSkinFolder (int kind, const juce::String& manufacturer, const juce::String& name,
                               const juce::String& hostTag);

    // The archive "<file name>.big" in the product's content folder. The file name is the identity's
    // descriptive name, or the override when one is given; with an override the content folder is
    // looked up under the override's name too.
    ContentArchiveLocation findContentArchive (const juce::PluginDescription& identity,
                                               const juce::String& nameOverride = {});

    // The roots in search order.
    std::vector<juce::File> getRoots() const;

private:
    // Orders root folders by full path without regard to case; paths that differ only in case are
    // kept apart (in case-sensitive order), since on Linux they are different folders.
    struct RootOrder
    {
        bool operator() (const juce::File& a, const juce::File& b) const;
    };

    using Cache = std::map<ContentKey, juce::File>;

    juce::File searchRoots (const ContentKey& key, const juce::String& leaf) const;
    juce::File findContentFolderUncached (const ContentKey& key) const;

    // The root search, else the folder in the home folder when that exists.
    template <typename InHome>
    juce::File searchRootsThenHome (const ContentKey& key, const juce::String& leaf, InHome&& inHome) const;

    template <typename Lookup>
    juce::File cachedLookup (Cache& cache, const ContentKey& key, Lookup&& lookup);

    StandardFolders folders;
    std::set<juce::File, RootOrder> roots;

    // Instances and editors may be created on more than one host thread; the caches are guarded.
    std::mutex cacheLock;
    Cache contentCache;
    Cache presetCache;
    Cache skinCache;
};

// The process-wide content locations, built on first use (while the library loads) with the system's
// standard folders, and handed to every plug-in instance.
ContentLocations& sharedContentLocations();
