/*
 * Finds a page's images and film strips by name and loads them through future objects, in the
 * background where a thread pool is available. Registration resolves a name to a confined file and
 * asks the cache, which returns a live future for that file or has the non-caching loader create
 * and queue one. Lookups work on names registered before: images wait for their load at once,
 * while film strips come back as a DeferredPainter that waits on first use. The cache holds weak
 * pointers, so it is PageAssets and its painters that keep the assets alive.
 */
#include "ui/pages/AssetsCache.h"

#include "ui/lookandfeel/ImageDecoding.h"
#include "ui/pages/PathConfinement.h"

namespace
{
// A standard exception becomes an empty painter, so the future receives an ordinary result and not
// a failure.
std::shared_ptr<FilmStripPainter::SharedInterface> loadFilmStrip (const juce::File& file, int numFrames)
{
    try
    {
        return std::make_shared<FilmStripMemoryPainter> (ImageDecoding::loadFile (file),
                                                         (unsigned) std::max (numFrames, 1));
    }
    catch (const std::exception&)
    {
        return {};
    }
}
} // namespace

AssetsCacheNonCaching::AssetsCacheNonCaching (ThreadPool* poolToUse) : pool (poolToUse) {}

template <typename Future>
void AssetsCacheNonCaching::queueLoad (const std::shared_ptr<Future>& future) const
{
    // The caller must keep the future it gets: the queued task has just a weak pointer and skips
    // an object that is gone.
    if (pool != nullptr)
        queueBackgroundLoad (*pool, future);
    else if (const auto shared = ThreadPool::imageLoadingInUse())
        queueBackgroundLoad (*shared, future);
}

std::shared_ptr<ImageFuture> AssetsCacheNonCaching::getImage (const juce::File& file)
{
    auto future = std::make_shared<ImageFuture> ([file] { return ImageDecoding::loadFile (file); });
    queueLoad (future);
    return future;
}

std::shared_ptr<FilmStripFuture> AssetsCacheNonCaching::getFilmStrip (const juce::File& file, int numFrames)
{
    auto future = std::make_shared<FilmStripFuture> ([file, numFrames] { return loadFilmStrip (file, numFrames); });
    queueLoad (future);
    return future;
}

std::shared_ptr<ImageFuture> AssetsCache::getImage (const juce::File& file)
{
    // A new key creates an empty weak pointer, so a first request and one for an expired asset
    // take the same path to a new load.
    auto& entry = images[file.getFullPathName()];

    if (auto live = entry.lock())
        return live;

    auto created = loader.getImage (file);
    entry = created;
    return created;
}

std::shared_ptr<FilmStripFuture> AssetsCache::getFilmStrip (const juce::File& file, int numFrames)
{
    // While a strip of this file is alive, a later request's numFrames has no effect; it counts
    // when a new load is made.
    auto& entry = filmStrips[file.getFullPathName()];

    if (auto live = entry.lock())
        return live;

    auto created = loader.getFilmStrip (file, numFrames);
    entry = created;
    return created;
}

PageAssets::PageAssets (std::shared_ptr<AssetsCacheInterface> cacheToUse, juce::File rootFolder)
    : cache (std::move (cacheToUse)), root (std::move (rootFolder))
{
}

std::optional<juce::File> PageAssets::resolve (const juce::String& name, const juce::File& folder) const
{
    return resolveConfined (root != juce::File() ? root : folder, folder, name);
}

void PageAssets::registerImage (const juce::String& name, const juce::File& folder)
{
    // The first successful registration of a name wins. A name that does not resolve gets no
    // entry, so it can be registered again with another folder.
    if (name.isEmpty() || images.count (name) != 0 || cache == nullptr)
        return;

    if (const auto file = resolve (name, folder))
        images.emplace (name, cache->getImage (*file));
}

void PageAssets::registerFilmStrip (int numFrames, const juce::String& name, const juce::File& folder)
{
    if (name.isEmpty() || filmStrips.count (name) != 0 || cache == nullptr)
        return;

    // Clamped once here, so that the loader and the painter's own getNumFrames() are given the
    // same count.
    const auto frames = std::max (numFrames, 1);

    if (const auto file = resolve (name, folder))
        filmStrips.emplace (name, std::make_shared<DeferredPainter> (cache->getFilmStrip (*file, frames), frames));
}

juce::Image PageAssets::findImage (const juce::String& name)
{
    const auto found = images.find (name);

    if (name.isEmpty() || found == images.end())
        return {};

    return found->second->get();
}

std::shared_ptr<FilmStripPainter::SharedInterface> PageAssets::findPainter (const juce::String& name)
{
    const auto found = filmStrips.find (name);

    if (name.isEmpty() || found == filmStrips.end())
        return {};

    return found->second;
}

DeferredPainter::DeferredPainter (std::shared_ptr<FilmStripFuture> futureToUse, int frames)
    : future (std::move (futureToUse)), numFrames (frames)
{
}

std::shared_ptr<FilmStripPainter::SharedInterface> DeferredPainter::getPainter()
{
    return future != nullptr ? future->get() : nullptr;
}

void DeferredPainter::paintFrame (juce::Graphics& g, juce::Rectangle<int> area, int index)
{
    if (const auto painter = getPainter())
        painter->paintFrame (g, area, index);
}

std::shared_ptr<void> DeferredPainter::holdFrame (int index)
{
    const auto painter = getPainter();
    return painter != nullptr ? painter->holdFrame (index) : nullptr;
}

int DeferredPainter::getFrameWidth()
{
    // May wait for the load. A failed load gives a width of 0, so callers must not divide by it
    // unchecked; the height behaves alike.
    const auto painter = getPainter();
    return painter != nullptr ? painter->getFrameWidth() : 0;
}

int DeferredPainter::getFrameHeight()
{
    const auto painter = getPainter();
    return painter != nullptr ? painter->getFrameHeight() : 0;
}
