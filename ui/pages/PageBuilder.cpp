#include "ui/pages/PageBuilder.h"

#include "ui/pages/AssetsCache.h"
#include "ui/pages/ComponentFactory.h"
#include "ui/pages/PathConfinement.h"
#include "ui/pages/SharedPageContent.h"
#include "locations/ContentFolders.h"

#include <algorithm>
#include <cmath>

void PageBuilder::loadImports (const juce::File& folder, const std::vector<juce::String>& names, int depth)
{
    if (depth >= maximumImportDepth)
        return;

    for (const auto& name : names)
    {
        const auto file = folder.getChildFile (name);

        if (! seen.insert (file.getFullPathName()).second || ! isInsideRoots (file))
            continue;

        const auto definitions = cache.load (file);

        if (definitions == nullptr)
            continue;

        loaded.push_back (definitions);
        loadImports (definitions->baseFolder, definitions->importFiles, depth + 1);
    }
}

std::size_t countPageComponents (const PageDescription& description, std::size_t limit)
{
    std::size_t components = 0;

    description.forEachTab (-1,
                            [&] (TabIndex, TabDescription tab)
                            {
                                if (tab.hasTabData() && components <= limit)
                                    components += countComponents (*tab.definitions, ComponentData (tab.rootRecord()),
                                                                   limit - components);
                            });
    return components;
}

bool PageBuilder::isInsideRoots (const juce::File& file) const
{
    return std::any_of (roots.begin(), roots.end(), [&] (const juce::File& root) { return isInsideFolder (root, file); });
}

namespace
{
// Reads the page-data file and its imports into a page every instance may share. Null, with the reason in
// `error`, when the file cannot be read or the page would build more than maximumPageComponents components.
std::shared_ptr<const SharedPage> readSharedPage (const juce::File& path, juce::String& error)
{
    UncachedFileCache<PageData> pageCache;
    UncachedFileCache<ComponentDefinitions> definitionsCache;

    std::shared_ptr<PageData> pageData = pageCache.load (path, &error);
    if (pageData == nullptr)
    {
        if (error.isEmpty())
            error = "The page could not be read";
        return nullptr;
    }

    const auto& own = pageData->componentDefinitions;
    // The page's own folder holds its imports; version-1 files name theirs in the pages folder.
    PageBuilder builder (definitionsCache, { own.baseFolder, getPagesFolder() });
    builder.loadImports (own.baseFolder, own.importFiles);

    auto page = std::make_shared<SharedPage>();
    // The first definition of a name wins: the page data's own, then the imported files in read order.
    for (const auto& [name, definition] : own.localComponentDefinitions)
        page->definitions.emplace (name, std::make_pair (definition, own.baseFolder));

    for (const auto& file : builder.getLoadedFiles())
        for (const auto& [name, definition] : file->localComponentDefinitions)
            page->definitions.emplace (name, std::make_pair (definition, file->baseFolder));

    page->data = std::move (*pageData);
    page->sources.push_back (PageSourceVersion::of (path));
    for (const auto& visited : builder.getVisitedFiles())
        page->sources.push_back (PageSourceVersion::of (juce::File (visited)));

    // Counted before anything is registered or built: definitions that nest two of the level below at
    // every level would otherwise build (and register) exponentially many components.
    const PageDescription counted (std::make_shared<AssetsCache>(), std::shared_ptr<const PageData> (page, &page->data),
                                   std::shared_ptr<const DefinitionsMap> (page, &page->definitions),
                                   std::make_shared<FocusMemories>(), nullptr, 1.0f);
    if (countPageComponents (counted, maximumPageComponents) > maximumPageComponents)
    {
        error = "The page would build more than " + juce::String ((juce::int64) maximumPageComponents) + " components";
        return nullptr;
    }
    return page;
}
} // namespace

PageDescription buildPageDescription (const juce::File& path, float scale)
{
    auto assetsCache = std::make_shared<AssetsCache>();
    auto focusMemories = std::make_shared<FocusMemories>();
    auto localStorage = std::make_shared<SimpleLocalStorage>();

    // The page data and definitions are the same for every instance of the process: read once, shared.
    juce::String error;
    const auto page = SharedPageContent::acquire (path, [&] { return readSharedPage (path, error); });
    if (page == nullptr)
    {
        PageDescription empty (assetsCache, nullptr, nullptr, nullptr, localStorage, scale);
        empty.loadError = error;
        return empty;
    }

    PageDescription description (assetsCache, std::shared_ptr<const PageData> (page, &page->data),
                                 std::shared_ptr<const DefinitionsMap> (page, &page->definitions), focusMemories,
                                 localStorage, scale);

    // Every tab gets its focus memory now. Its images are not loaded here: the assets cache keeps them
    // only while a page holds them, so a load started before any editor would be thrown away, and the
    // image workers start with the first page an editor builds.
    description.forEachTab (-1, [] (TabIndex, TabDescription) {});
    return description;
}

CustomComponentData TabDescription::rootRecord() const
{
    CustomComponentData record (tab != nullptr ? tab->componentName : juce::String());
    record.handleName = "Invalid";
    return record;
}

BoundsData TabDescription::rootBounds() const
{
    BoundsData bounds;
    bounds.acceptsHWFocus = BoundsData::Children;
    bounds.showWhenDataModelInvalid = BoundsData::Show;
    bounds.whenVisible = BoundsData::Always;
    bounds.boundsType = BoundsData::Absolute;

    if (tab != nullptr)
    {
        const auto position = [] (int v) { return std::clamp (v, -maximumTabExtent, maximumTabExtent); };
        const auto extent = [] (int v) { return std::clamp (v, 0, maximumTabExtent); };
        const auto& size = tab->initialSize;
        bounds.bounds = juce::Rectangle<int> (position (size.getX()), position (size.getY()), extent (size.getWidth()),
                                              extent (size.getHeight()))
                            .toFloat();

        // A scale that is no positive number (zero, negative, not finite) stays 1, as the file's 0 always has.
        const auto tabScale = std::isfinite (tab->scale) && tab->scale > 0.0f
                                  ? std::clamp (tab->scale, minimumTabScale, maximumTabScale)
                                  : 1.0f;
        const auto f = tabScale * scale;

        if (std::isfinite (f) && f != 1.0f && f != 0.0f)
            bounds.transform = juce::AffineTransform::scale (f);
    }

    return bounds;
}

void TabDescription::registerAssets (AssetMap& assets) const
{
    if (! hasTabData())
        return;

    registerComponentAssets (assets, *definitions, folder, ComponentData (rootRecord()));
}

ComponentHolder TabDescription::createRootComponent (NumericDataModel<juce::String>& dataModel,
                                                     ActionHandlerFactory& actionHandlerFactory) const
{
    // Widgets may keep the overlay support they were built with: it must outlive them.
    static NullOverlaySupport nothingOpens;
    return createRootComponent (dataModel, actionHandlerFactory, nothingOpens);
}

ComponentHolder TabDescription::createRootComponent (NumericDataModel<juce::String>& dataModel,
                                                     ActionHandlerFactory& actionHandlerFactory,
                                                     TouchOverlaySupport& overlaySupport) const
{
    jassert (hasTabData());

    PageAssets assets (assetsCache, folder);
    const ComponentData record (rootRecord());
    registerComponentAssets (assets, *definitions, folder, record);
    return createComponent (dataModel, actionHandlerFactory, *definitions, assets, record, rootBounds(), overlaySupport);
}
