#pragma once

#include "ui/pages/FutureObject.h"
#include "ui/widgets/AssetMap.h"

#include <unordered_map>

#include "ui/pages/ImageLoadingPool.h"

using ImageFuture = FutureObject<juce::Image>;
using FilmStripFuture = FutureObject<std::shared_ptr<FilmStripPainter::SharedInterface>>;

// Queues the load of `future` on `pool`. The task holds only a weak pointer until it starts, so an object
// released before then is never loaded; a loader failure is left for the next user, who runs it again.
template <typename Future>
void queueBackgroundLoad (ThreadPool& pool, const std::shared_ptr<Future>& future)
{
    (void) pool.enqueue (
        [weak = std::weak_ptr<Future> (future)]
        {
            if (const auto object = weak.lock())
            {
                try
                {
                    (void) object->get();
                }
                catch (...)
                {
                }
            }
        });
}

// Loads the page's image files off the message thread.
class AssetsCacheInterface
{
public:
    virtual ~AssetsCacheInterface() = default;
    virtual std::shared_ptr<ImageFuture> getImage (const juce::File& file) = 0;
    virtual std::shared_ptr<FilmStripFuture> getFilmStrip (const juce::File& file, int numFrames) = 0;
};

// A new object for every request, its load queued on a thread pool at once. An image the header declares
// larger than the editor's limits, or that cannot be read, is null; a film strip of it is empty.
class AssetsCacheNonCaching : public AssetsCacheInterface
{
public:
    // Loads run on `pool`; without one, on the editors' shared image-loading pool while an editor holds it (with
    // no pool in use, the first user of an object loads it).
    explicit AssetsCacheNonCaching (ThreadPool* pool = nullptr);

    std::shared_ptr<ImageFuture> getImage (const juce::File& file) override;
    std::shared_ptr<FilmStripFuture> getFilmStrip (const juce::File& file, int numFrames) override;

private:
    template <typename Future>
    void queueLoad (const std::shared_ptr<Future>& future) const;

    ThreadPool* pool;
};

// One per page description: shares every asset while somebody holds it, by file. Message thread only.
class AssetsCache : public AssetsCacheInterface
{
public:
    explicit AssetsCache (ThreadPool* pool = nullptr) : loader (pool) {}

    std::shared_ptr<ImageFuture> getImage (const juce::File& file) override;
    std::shared_ptr<FilmStripFuture> getFilmStrip (const juce::File& file, int numFrames) override;

private:
    AssetsCacheNonCaching loader;
    std::unordered_map<juce::String, std::weak_ptr<ImageFuture>> images;
    std::unordered_map<juce::String, std::weak_ptr<FilmStripFuture>> filmStrips; // the frame count is not part of the key
};

// The assets of one page build by the names its records use. Names resolve against the folder given at
// registration and must stay inside the page's folder. Message thread only.
class PageAssets : public AssetMap
{
public:
    // `root`: the folder no asset may come from outside of (the page's skin folder); when empty, the
    // folder of each registration.
    explicit PageAssets (std::shared_ptr<AssetsCacheInterface> cache, juce::File root = {});

    void registerImage (const juce::String& name, const juce::File& folder) override;

    // A frame count of 0 or less counts as 1.
    void registerFilmStrip (int numFrames, const juce::String& name, const juce::File& folder) override;

    juce::Image findImage (const juce::String& name) override;
    std::shared_ptr<FilmStripPainter::SharedInterface> findPainter (const juce::String& name) override;

private:
    std::optional<juce::File> resolve (const juce::String& name, const juce::File& folder) const;

    std::unordered_map<juce::String, std::shared_ptr<ImageFuture>> images;
    std::unordered_map<juce::String, std::shared_ptr<FilmStripPainter::SharedInterface>> filmStrips;
    std::shared_ptr<AssetsCacheInterface> cache;
    juce::File root;
};

// The film-strip painter a PageAssets hands out: it waits for its strip on first use.
class DeferredPainter : public FilmStripPainter::SharedInterface
{
public:
    DeferredPainter (std::shared_ptr<FilmStripFuture> future, int numFrames);

    // The loaded painter (empty when loading failed); the first call may wait for, or perform, the load.
    std::shared_ptr<FilmStripPainter::SharedInterface> getPainter();

    void paintFrame (juce::Graphics& g, juce::Rectangle<int> area, int index) override;
    std::shared_ptr<void> holdFrame (int index) override;
    int getFrameWidth() override;
    int getFrameHeight() override;
    int getNumFrames() override { return numFrames; }

private:
    std::shared_ptr<FilmStripFuture> future;
    int numFrames;
};
