#include "ui/pages/ImageLoadingPool.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstddef>
#include <latch>
#include <pthread.h>
#include <stdexcept>

ThreadPool::ThreadPool (unsigned numWorkers, const char* threadName)
{
    const std::string name = std::string (threadName != nullptr ? threadName : "").substr (0, 15);
    const auto count = std::max (numWorkers, 1u);
    // The pool is handed out only once every worker shows its name: a thread that has not named itself yet shows
    // its starter's (the host's), which is what a host that lists its threads would then see.
    std::latch named ((std::ptrdiff_t) count);
    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back (
            [this, name, &named]
            {
                if (! name.empty())
                    pthread_setname_np (pthread_self(), name.c_str());
                named.count_down();
                run();
            });
    named.wait();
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
