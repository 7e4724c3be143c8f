#include "ui/pages/ImageLoadingPool.h"

#include "runtime/OsThreadName.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <stdexcept>

namespace
{
constexpr const char* osThreadName = "Image loading";
static_assert (fitsOsThreadName (osThreadName));
} // namespace

ThreadPool::ThreadPool (unsigned numWorkers)
{
    for (unsigned i = 0; i < std::max (numWorkers, 1u); ++i)
        workers.emplace_back (
            [this]
            {
                setOsThreadName (osThreadName); // else they show under the name of the thread that made them
                run();
            });
}

ThreadPool::~ThreadPool()
{
    stop();

    for (auto& worker : workers)
        if (worker.joinable())
            worker.join();
}

void ThreadPool::stop()
{
    {
        const std::lock_guard lock (mutex);
        stopped = true;
        tasks.clear();
    }

    wake.notify_all();
}

std::future<void> ThreadPool::enqueue (std::function<void()> task)
{
    auto packaged = std::make_shared<std::packaged_task<void()>> (std::move (task));
    auto future = packaged->get_future();

    {
        const std::lock_guard lock (mutex);

        if (stopped)
            throw std::runtime_error ("enqueue on stopped ThreadPool");

        tasks.emplace_back ([packaged] { (*packaged)(); });
    }

    wake.notify_one();
    return future;
}

void ThreadPool::run()
{
    for (;;)
    {
        std::function<void()> task;

        {
            std::unique_lock lock (mutex);
            wake.wait (lock, [this] { return stopped || ! tasks.empty(); });

            if (stopped)
                return;

            task = std::move (tasks.front());
            tasks.pop_front();
        }

        task();
    }
}

ThreadPool& ThreadPool::imageLoading()
{
    // JUCE's image formats are made before the pool, so that they are destroyed after it at unload: a
    // worker finishing a decode while the library unloads still finds them.
    static const bool formatsReady = juce::ImageFileFormat::findImageFormatForFileExtension (juce::File ("a.png"))
                                     != nullptr;
    (void) formatsReady;

    static ThreadPool pool (std::clamp (std::thread::hardware_concurrency() / 2, 2u, 4u));
    return pool;
}
