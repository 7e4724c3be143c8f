#pragma once

#include "ui/model/LocalElement.h"
#include "ui/model/StandardModifiersDataModel.h"
#include "ui/pages/PageData.h"
#include "ui/widgets/OverlaySupport.h"

#include <cstdint>
#include <functional>
#include <memory>

class AssetsCache;
class AssetMap;
class ActionHandlerFactory;
class ComponentHolder;

// The hash of a TabIndex: the 64-bit MurmurHash2 combine step applied to the tab and sub-tab numbers.
struct TabIndexHash
{
    std::size_t operator() (const TabIndex& index) const noexcept;
};

// What a page remembers of one tab's focus; no operation reads or writes it yet.
struct FocusMemory
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

// Every custom component definition of a page, each with the folder of the file that holds it.
using DefinitionsMap =
    std::map<juce::String, std::pair<CustomComponentDefinition, juce::File>, JuceStringCompareNaturalWithTieBreak>;
using FocusMemories = std::map<TabIndex, FocusMemory, TabIndexUnsignedOrder>;

// What a tab's root may take from the page file: a position and size within this many pixels, and a
// tab scale within this range (a scale that is not a positive number is taken as 1).
inline constexpr int maximumTabExtent = 8192;
inline constexpr float minimumTabScale = 0.25f;
inline constexpr float maximumTabScale = 4.0f;

// One tab's view of a page description.
struct TabDescription
{
    std::shared_ptr<AssetsCache> assetsCache;
    juce::File folder; // image names of page-level records resolve against it
    juce::String name;
    int parameterOffset = 0;
    TabIndex index;
    std::shared_ptr<const PageTab> tab; // shares ownership of the whole page data
    std::shared_ptr<const DefinitionsMap> definitions;
    std::shared_ptr<FocusMemory> focusMemory; // shares ownership of the whole focus-memory map
    float scale = 1.0f;

    bool hasTabData() const noexcept { return tab != nullptr && definitions != nullptr && assetsCache != nullptr; }

    // The tab's root record: a custom component naming the tab's definition, bound to no element.
    CustomComponentData rootRecord() const;

    // The tab root's layout: the tab's initial size, its children may take focus, and the tab scale
    // times the description's scale as its transform (the identity for 1, 0 or a non-finite product).
    // Position and size are clamped to maximumTabExtent, the tab scale to the tab scale range.
    BoundsData rootBounds() const;

    // Registers every image and film strip reachable from the tab's root record.
    void registerAssets (AssetMap& assets) const;

    // Builds the tab's component tree with fresh page assets. The widgets show their menus and overlays
    // through `overlaySupport`, which must outlive them; without one nothing opens. Exceptions of the
    // widgets propagate.
    ComponentHolder createRootComponent (NumericDataModel<juce::String>& dataModel,
                                         ActionHandlerFactory& actionHandlerFactory) const;
    ComponentHolder createRootComponent (NumericDataModel<juce::String>& dataModel,
                                         ActionHandlerFactory& actionHandlerFactory,
                                         TouchOverlaySupport& overlaySupport) const;
};

// Everything an editor needs to build its page. The page data and definitions are read once per process and
// shared by every instance (SharedPageContent); the assets cache, focus memories and local storage are the
// instance's own. Copies share all data.
class PageDescription : public StandardModifiersDataModelInitialisationInterface
{
public:
    PageDescription() = default;
    PageDescription (std::shared_ptr<AssetsCache> assetsCache, std::shared_ptr<const PageData> pageData,
                     std::shared_ptr<const DefinitionsMap> definitions, std::shared_ptr<FocusMemories> focusMemories,
                     std::shared_ptr<SimpleLocalStorage> localStorage, float scale);

    // A copy sharing every pointer, with the scale replaced.
    PageDescription withScale (float newScale) const;

    std::shared_ptr<const ReplacementStrings> getReplacementStrings() override;
    std::shared_ptr<LocalStorageInterface> getLocalStorage() override;

    // Calls `callback` once per tab: for a partial description and a count other than -1, tabs (0, 0) to
    // (n - 1, 0) with n = count / offset rounded up (one tab when the offset is 0 or less); otherwise every
    // tab of the page data in ascending order. Nothing while any shared part is missing.
    void forEachTab (int count, const std::function<void (TabIndex, TabDescription)>& callback) const;

    // The tab's description; empty when the tab (for a partial description, the tab (0, 0)) is absent.
    TabDescription getTabDescription (TabIndex index) const;

    const std::shared_ptr<AssetsCache>& getAssetsCache() const noexcept { return assetsCache; }
    const std::shared_ptr<const PageData>& getPageData() const noexcept { return pageData; }
    const std::shared_ptr<const DefinitionsMap>& getDefinitions() const noexcept { return definitions; }
    float getScale() const noexcept { return scale; }
    bool isEmpty() const noexcept { return pageData == nullptr; }

    // The message of the failure that left the description without page data; empty otherwise. Pages
    // show it in place of their content.
    juce::String loadError;

private:
    bool isComplete() const;

    std::shared_ptr<AssetsCache> assetsCache;
    std::shared_ptr<const PageData> pageData; // may be shared with other instances: read only
    std::shared_ptr<const DefinitionsMap> definitions;
    std::shared_ptr<FocusMemories> focusMemories;
    std::shared_ptr<SimpleLocalStorage> localStorage;
    float scale = 0.0f;
};

// Reads a page-data or component-definitions file for the page loading.
template <typename T>
class PageDataFileCacheInterface
{
public:
    virtual ~PageDataFileCacheInterface() = default;

    // The file's contents; empty on any failure, with the reader's message in `error`.
    virtual std::shared_ptr<T> load (const juce::File& path, juce::String* error = nullptr) = 0;
};

// Reads the file anew at every request. A failure is logged with the file's path and the reader's message.
template <typename T>
class UncachedFileCache : public PageDataFileCacheInterface<T>
{
public:
    std::shared_ptr<T> load (const juce::File& path, juce::String* error = nullptr) override;
};

extern template class UncachedFileCache<PageData>;
extern template class UncachedFileCache<ComponentDefinitions>;
