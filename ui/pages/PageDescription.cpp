/*
 * Turns shared, read-only page data into per-tab descriptions, and reads page files from disk with
 * failures reported as null. Walking the tabs and looking one up both go through
 * getTabDescription, which joins the stored tab with the definitions, scale and focus memory.
 * Copies of a page share these objects through shared pointers, so focus memory created through
 * one copy is visible in the others. Page data is either a complete list of tabs or one template
 * tab at index {0, 0}, repeated for blocks of parameters.
 */
#include "ui/pages/PageDescription.h"

#include "platform/DebugOutput.h"
#include "platform/Utf8Text.h"

std::size_t TabIndexHash::operator() (const TabIndex& index) const noexcept
{
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995ull;
    std::uint64_t seed = 0;

    for (const auto number : { index.tab, index.subTab })
    {
        // Narrowing to 32 bits first stops a negative number from being sign-extended into the
        // upper half.
        auto k = (std::uint64_t) (std::uint32_t) number * m;
        k ^= k >> 47;
        k *= m;
        seed ^= k;
        seed *= m;
        seed += 0xe6546b64;
    }

    return (std::size_t) seed;
}

PageDescription::PageDescription (std::shared_ptr<AssetsCache> assets, std::shared_ptr<const PageData> data,
                                  std::shared_ptr<const DefinitionsMap> defs, std::shared_ptr<FocusMemories> memories,
                                  std::shared_ptr<SimpleLocalStorage> storage, float pageScale)
    : assetsCache (std::move (assets)),
      pageData (std::move (data)),
      definitions (std::move (defs)),
      focusMemories (std::move (memories)),
      localStorage (std::move (storage)),
      scale (pageScale)
{
}

PageDescription PageDescription::withScale (float newScale) const
{
    auto copy = *this;
    copy.scale = newScale;
    return copy;
}

std::shared_ptr<const ReplacementStrings> PageDescription::getReplacementStrings()
{
    if (pageData == nullptr)
        return {};

    // Shares ownership of the whole page data, so the map stays valid after this description is
    // gone.
    return { pageData, &pageData->replacementStrings };
}

std::shared_ptr<LocalStorageInterface> PageDescription::getLocalStorage()
{
    return localStorage;
}

bool PageDescription::isComplete() const
{
    // Local storage is not required: a page without it can still be walked, as when its components
    // are counted.
    return assetsCache != nullptr && pageData != nullptr && definitions != nullptr && focusMemories != nullptr;
}

void PageDescription::forEachTab (int count, const std::function<void (TabIndex, TabDescription)>& callback) const
{
    if (! isComplete() || ! callback)
        return;

    const auto& info = pageData->info;

    // With offset 4, a count of 10 gives (10 + 4 - 1) / 4 = 3 tabs, and a count of 0 gives none. A
    // count of -1 visits the stored tabs instead.
    if (info.type == OffsetInfo::PartialDescription && count != -1)
    {
        // The tab count rounded up in tabs of `offset` parameters; an offset of 0 or less means one tab.
        const auto n = info.offset > 0 ? ((unsigned) count + (unsigned) info.offset - 1u) / (unsigned) info.offset : 1u;

        for (unsigned i = 0; i < n; ++i)
        {
            const TabIndex index { (int) i, 0 };
            callback (index, getTabDescription (index));
        }

        return;
    }

    for (const auto& entry : pageData->tabs)
        callback (entry.first, getTabDescription (entry.first));
}

TabDescription PageDescription::getTabDescription (TabIndex index) const
{
    if (! isComplete())
        return {};

    const bool partial = pageData->info.type == OffsetInfo::PartialDescription;
    const auto found = pageData->tabs.find (partial ? TabIndex { 0, 0 } : index);

    if (found == pageData->tabs.end())
        return {};

    // Keyed by the requested index, not the template's, so repeated tabs keep separate memories.
    auto& memory = (*focusMemories)[index];

    TabDescription description;
    description.assetsCache = assetsCache;
    description.folder = pageData->componentDefinitions.baseFolder;
    description.name = partial ? juce::String ((juce::int64) index.tab + 1) : found->second.tabName;
    // Multiplied in 64 bits to avoid signed overflow. Index 2 with offset 4 is named "3" and
    // starts at parameter 8.
    description.parameterOffset = partial ? (int) ((juce::int64) index.tab * pageData->info.offset) : 0;
    description.index = index;
    description.tab = std::shared_ptr<const PageTab> (pageData, &found->second);
    description.definitions = definitions;
    description.focusMemory = std::shared_ptr<FocusMemory> (focusMemories, &memory);
    description.scale = scale;
    return description;
}

template <typename T>
std::shared_ptr<T> UncachedFileCache<T>::load (const juce::File& path, juce::String* error)
{
    try
    {
        if constexpr (std::is_same_v<T, PageData>)
            return std::make_shared<T> (readPageData (path));
        else
            return std::make_shared<T> (readComponentDefinitionsFile (path));
    }
    catch (const std::exception& failure)
    {
        const auto message = textFromUtf8 (failure.what());
        vantor::platform::debugOutput (
            ("Page file " + path.getFullPathName() + " could not be read: " + message).toRawUTF8());

        if (error != nullptr)
            *error = message;

        return {};
    }
}

// The body of load is defined in this source file, so other files can link only against the types
// instantiated here.
template class UncachedFileCache<PageData>;
template class UncachedFileCache<ComponentDefinitions>;
