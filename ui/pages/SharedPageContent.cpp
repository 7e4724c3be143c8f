/*
 * Keeps one built page per page file for the whole process, holding it only weakly so that its
 * users decide how long it lives. A request locks the register, drops expired entries, and reuses
 * the page if re-reading every source gives the same versions; otherwise it builds.
 */
#include "ui/pages/SharedPageContent.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>

PageSourceVersion PageSourceVersion::of (const juce::File& file)
{
    PageSourceVersion version;
    version.path = file.getFullPathName();
    juce::MemoryBlock bytes;
    // A file that is missing or cannot be read keeps size -1 and hash 0, which differs from an
    // empty file's size 0.
    if (file.existsAsFile() && file.loadFileAsData (bytes))
    {
        version.size = (juce::int64) bytes.getSize();
        version.hash = std::hash<std::string_view>() (
            std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
    }
    return version;
}

namespace SharedPageContent
{
namespace
{
struct Register
{
    std::mutex lock;
    std::map<juce::String, std::weak_ptr<const SharedPage>> pages;

    // Entries whose last user has let go (the register's lock is held).
    void forgetUnused()
    {
        std::erase_if (pages, [] (const auto& entry) { return entry.second.expired(); });
    }
};

Register& processRegister()
{
    static Register instance;
    return instance;
}

// Reads every source in full again, so even a request that finds a shared page costs file reads.
bool sourcesUnchanged (const SharedPage& page)
{
    return std::all_of (page.sources.begin(), page.sources.end(),
                        [] (const PageSourceVersion& source)
                        { return PageSourceVersion::of (juce::File (source.path)) == source; });
}
} // namespace

std::shared_ptr<const SharedPage> acquire (const juce::File& pageFile, const Builder& build)
{
    auto& entries = processRegister();
    const std::lock_guard guard (entries.lock);
    entries.forgetUnused();
    auto& entry = entries.pages[pageFile.getFullPathName()];
    if (auto shared = entry.lock(); shared != nullptr && sourcesUnchanged (*shared))
        return shared;

    // The lock is held here and is not recursive, so `build` must not call acquire or pagesInUse.
    // After a null result a new slot stays empty until the next forgetUnused.
    auto built = build ? build() : nullptr;
    // A page that could not be built is not remembered; one built before from other files stays with its users.
    if (built != nullptr)
        entry = built;
    return built;
}

int pagesInUse()
{
    auto& entries = processRegister();
    const std::lock_guard guard (entries.lock);
    entries.forgetUnused();
    return (int) entries.pages.size();
}
} // namespace SharedPageContent
