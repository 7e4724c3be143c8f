/*
 * Checks how page images and film strips are loaded, shared and released, and the two building
 * blocks under that: a value loaded on first demand and a pool of worker threads. A page registers
 * names against a folder, the shared cache loads the files on the pool, and a lookup by name hands
 * back the image or painter. Asset files live in a temporary folder, so tests write what they need
 * before they register it. The threaded tests order their steps with latches and futures, not with
 * delays.
 */
#include "ui/pages/AssetsCache.h"
#include "ui/pages/ImageLoadingPool.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <latch>

namespace
{
struct AssetsCacheTest : ::testing::Test
{
    vantor::test::TempFolder folder;
    ThreadPool pool { 2 };

    juce::File writePng (const juce::String& name, int w, int h, juce::Colour colour = juce::Colours::red)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        const auto file = folder.file (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (out.getData(), out.getDataSize());
        return file;
    }

    // Declared last and so destroyed first: the cache holds a pointer to the pool, and the pool's
    // threads read from the folder.
    std::shared_ptr<AssetsCache> cache = std::make_shared<AssetsCache> (&pool);
};
} // namespace

TEST_F (AssetsCacheTest, ImagesLoadAndTheFirstRegistrationOfANameWins)
{
    writePng ("a.png", 4, 3);
    // A different size, so that the width below tells which file was loaded.
    writePng ("sub/a.png", 8, 8);

    PageAssets assets (cache, folder.path());
    assets.registerImage ("a.png", folder.path());
    assets.registerImage ("a.png", folder.file ("sub")); // ignored: the name is taken

    const auto image = assets.findImage ("a.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 4);
    EXPECT_FALSE (assets.findImage ("never registered").isValid());
    EXPECT_FALSE (assets.findImage ({}).isValid());
    EXPECT_EQ (assets.findPainter ("a.png"), nullptr);
}

TEST_F (AssetsCacheTest, NamesAndPagesResolvingToOneFileShareOneLoad)
{
    writePng ("knob.png", 10, 40);

    PageAssets first (cache, folder.path()), second (cache, folder.path());
    first.registerImage ("knob.png", folder.path());
    first.registerImage ("./knob.png", folder.path());
    second.registerImage ("knob.png", folder.path());
    // Equal pixel data pointers mean one decoded image, not two that look alike.
    EXPECT_EQ (first.findImage ("knob.png").getPixelData(), second.findImage ("knob.png").getPixelData());
    EXPECT_EQ (first.findImage ("./knob.png").getPixelData(), first.findImage ("knob.png").getPixelData());

    // A film strip of the same file is a load of its own, cut by the frame count of the first request.
    first.registerFilmStrip (4, "strip", folder.path());
    second.registerFilmStrip (4, "knob.png", folder.path());
    first.registerFilmStrip (8, "knob.png", folder.path()); // same file as "strip": shares its strip

    const auto four = first.findPainter ("strip");
    const auto eight = first.findPainter ("knob.png");
    ASSERT_NE (four, nullptr);
    ASSERT_NE (eight, nullptr);

    PageAssets third (cache, folder.path());
    third.registerFilmStrip (8, "knob.png", folder.path());
    // The file is 40 pixels high, so four frames make 40 / 4 = 10 each, where a fresh cut for
    // eight would give 5; the frame count stays the page's own.
    EXPECT_EQ (third.findPainter ("knob.png")->getFrameHeight(), 10); // the strip of the live 4-frame request
    EXPECT_EQ (third.findPainter ("knob.png")->getNumFrames(), 8);
}

TEST_F (AssetsCacheTest, FilmStripsPaintFramesAndFailedOnesPaintNothing)
{
    juce::Image strip (juce::Image::ARGB, 2, 4, true);
    // Frame 0 is the red upper half, frame 1 the blue lower half.
    strip.clear ({ 0, 0, 2, 2 }, juce::Colours::red);
    strip.clear ({ 0, 2, 2, 2 }, juce::Colours::blue);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (strip, out);
    folder.file ("strip.png").replaceWithData (out.getData(), out.getDataSize());

    PageAssets assets (cache, folder.path());
    assets.registerFilmStrip (2, "strip.png", folder.path());
    assets.registerFilmStrip (0, "zero.png", folder.path());
    assets.registerFilmStrip (3, "missing.png", folder.path());

    const auto painter = assets.findPainter ("strip.png");
    juce::Image target (juce::Image::ARGB, 2, 2, true);
    {
        // The inner scope ends the drawing context before the pixel is read.
        juce::Graphics g (target);
        painter->paintFrame (g, { 0, 0, 2, 2 }, 1);
    }
    EXPECT_EQ (target.getPixelAt (1, 1), juce::Colours::blue);

    // A count of 0 is raised to 1, and a painter exists although the file does not.
    EXPECT_EQ (assets.findPainter ("zero.png")->getNumFrames(), 1);

    const auto missing = assets.findPainter ("missing.png");
    EXPECT_EQ (missing->getNumFrames(), 3);
    // A failed load keeps the requested frame count but has no size and no frame to hold, so
    // callers get a painter, not null.
    EXPECT_EQ (missing->getFrameWidth(), 0);
    EXPECT_EQ (missing->getFrameHeight(), 0);
    EXPECT_EQ (missing->holdFrame (0), nullptr);
}

TEST_F (AssetsCacheTest, NamesLeavingThePageFolderAreNotRegistered)
{
    // Both files exist, so an image that is not found was refused by its name or folder, not
    // missing on disk.
    writePng ("outside.png", 2, 2);
    writePng ("skin/inside.png", 2, 2);
    const auto skin = folder.file ("skin");

    PageAssets assets (cache, skin);
    assets.registerImage ("../outside.png", skin);
    assets.registerImage (folder.file ("outside.png").getFullPathName(), skin);
    assets.registerImage ("inside.png", skin);
    assets.registerImage ("outside.png", folder.path()); // a folder outside the skin folder

    EXPECT_FALSE (assets.findImage ("../outside.png").isValid());
    EXPECT_FALSE (assets.findImage (folder.file ("outside.png").getFullPathName()).isValid());
    EXPECT_FALSE (assets.findImage ("outside.png").isValid());
    EXPECT_TRUE (assets.findImage ("inside.png").isValid());
}

TEST_F (AssetsCacheTest, ImagesDeclaredTooLargeAreNotDecoded)
{
    // A PNG header claiming 20000 x 20000 pixels, with nothing behind it.
    const unsigned char header[] = { 0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                                     'R',  0,   0,   0x4e, 0x20, 0,    0,    0x4e, 0x20, 8, 6, 0,  0,   0 };
    folder.file ("huge.png").replaceWithData (header, sizeof (header));

    PageAssets assets (cache, folder.path());
    assets.registerImage ("huge.png", folder.path());
    assets.registerFilmStrip (2, "huge.png", folder.path());
    EXPECT_FALSE (assets.findImage ("huge.png").isValid());
    EXPECT_EQ (assets.findPainter ("huge.png")->getFrameWidth(), 0);
}

TEST_F (AssetsCacheTest, ReleasedAssetsAreLoadedAgainForTheNextPage)
{
    // One worker: a task queued after the loads runs once they have finished and let go of their objects.
    ThreadPool single (1);
    auto singleCache = std::make_shared<AssetsCache> (&single);

    writePng ("a.png", 2, 2, juce::Colours::red);
    {
        PageAssets assets (singleCache, folder.path());
        assets.registerImage ("a.png", folder.path());
        EXPECT_EQ (assets.findImage ("a.png").getPixelAt (0, 0), juce::Colours::red);
    }

    single.enqueue ([] {}).wait();

    // Same path, new content: green proves that the first page's image did not survive in the
    // cache.
    writePng ("a.png", 2, 2, juce::Colours::green);
    PageAssets next (singleCache, folder.path());
    next.registerImage ("a.png", folder.path());
    EXPECT_EQ (next.findImage ("a.png").getPixelAt (0, 0), juce::Colours::green);
}

TEST (FutureObject, TheLoaderRunsOnceWhoeverAsksFirst)
{
    std::atomic<int> runs { 0 };
    // Two threads and the test itself meet here, so that the three calls to get() start close
    // together.
    std::latch start (3);
    auto future = std::make_shared<FutureObject<int>> (
        [&]
        {
            ++runs;
            return 42;
        });

    std::vector<std::thread> threads;
    std::atomic<int> sum { 0 };

    for (int i = 0; i < 2; ++i)
        threads.emplace_back (
            [&]
            {
                start.arrive_and_wait();
                sum += future->get();
            });

    start.arrive_and_wait();
    sum += future->get();

    // The threads use locals by reference and must end before these go out of scope.
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (runs.load(), 1);
    // Each of the three callers gets the one value: 3 * 42 = 126.
    EXPECT_EQ (sum.load(), 126);
    EXPECT_TRUE (future->isReady());
}

TEST (FutureObject, AThrowingLoaderStaysPendingAndRunsAgain)
{
    int calls = 0;
    FutureObject<int> future (
        [&]
        {
            // The first call throws and later ones succeed, so a stored failure would show in the
            // second get().
            if (++calls == 1)
                throw std::runtime_error ("first");
            return 7;
        });

    EXPECT_THROW (future.get(), std::runtime_error);
    EXPECT_FALSE (future.isReady());
    EXPECT_EQ (future.get(), 7);
    EXPECT_EQ (calls, 2);
}

TEST (ThreadPool, RunsTasksAndRefusesThemOnceStopped)
{
    ThreadPool pool (2);
    std::atomic<int> done { 0 };
    std::vector<std::future<void>> futures;

    for (int i = 0; i < 20; ++i)
        futures.push_back (pool.enqueue ([&] { ++done; }));

    for (auto& f : futures)
        f.wait();

    EXPECT_EQ (done.load(), 20);

    pool.stop();

    // A plain catch instead of EXPECT_THROW, because the message text is checked too.
    try
    {
        pool.enqueue ([] {});
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "enqueue on stopped ThreadPool");
    }
}

TEST (ThreadPool, ObjectsReleasedBeforeTheirLoadStartsAreNotLoaded)
{
    ThreadPool pool (1);
    std::latch blocker (1), running (1);
    (void) pool.enqueue (
        [&]
        {
            running.count_down();
            blocker.wait();
        });
    // Returns once the only worker sits in the blocking task, which holds back all that is queued
    // after it.
    running.wait();

    // The worker is busy: both loads are queued; one object is released before its load starts.
    std::atomic<int> loads { 0 };
    auto kept = std::make_shared<FutureObject<int>> (
        [&]
        {
            ++loads;
            return 1;
        });
    auto released = std::make_shared<FutureObject<int>> (
        [&]
        {
            ++loads;
            return 2;
        });
    queueBackgroundLoad (pool, kept);
    queueBackgroundLoad (pool, released);
    // This was the last owner besides the queue, so the load is dropped only if the queue does not
    // keep the object alive.
    released.reset();

    // Queued behind both loads on a single worker: once it is done, they have been run or skipped.
    // The blocker must open before the wait, or the two would wait for each other.
    auto last = pool.enqueue ([] {});
    blocker.count_down();
    last.wait();

    EXPECT_EQ (loads.load(), 1);
    EXPECT_TRUE (kept->isReady());
}
