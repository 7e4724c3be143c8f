#include "ui/pages/ImageLoadingPool.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <pthread.h>
#include <stdexcept>

ThreadPool::ThreadPool (unsigned numWorkers, const char* threadName)
{
    const std::string name = std::string (threadName != nullptr ? threadName : "").substr (0, 15);
    for (unsigned i = 0; i < std::max (numWorkers, 1u); ++i)
        workers.emplace_back ([this, name] { run (name); });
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

void ThreadPool::run (const std::string& threadName)
{
    if (! threadName.empty())
        pthread_setname_np (pthread_self(), threadName.c_str());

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

namespace
{
struct SharedImagePool
{
    std::mutex mutex;
    std::weak_ptr<ThreadPool> pool;
};

SharedImagePool& sharedImagePool()
{
    // JUCE's image formats are made before any pool, so that they are destroyed after the last one at unload:
    // a worker finishing a decode then still finds them.
    static const bool formatsReady = juce::ImageFileFormat::findImageFormatForFileExtension (juce::File ("a.png"))
                                     != nullptr;
    (void) formatsReady;

    static SharedImagePool shared;
    return shared;
}
} // namespace

std::shared_ptr<ThreadPool> ThreadPool::imageLoading()
{
    auto& shared = sharedImagePool();
    const std::lock_guard lock (shared.mutex);
    if (auto pool = shared.pool.lock())
        return pool;
    auto pool = std::make_shared<ThreadPool> (std::clamp (std::thread::hardware_concurrency() / 2, 2u, 4u),
                                              imageLoadingThreadName);
    shared.pool = pool;
    return pool;
}

std::shared_ptr<ThreadPool> ThreadPool::imageLoadingInUse()
{
    auto& shared = sharedImagePool();
    const std::lock_guard lock (shared.mutex);
    return shared.pool.lock();
}
