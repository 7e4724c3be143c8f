#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small set of worker threads that run queued tasks in order of arrival. The editors' image loads run
// on one shared pool: every open editor holds it, the first one makes it and the last one to close joins
// its workers, so that no worker outlives the editors.
class ThreadPool
{
public:
    // The workers carry `threadName` (at most 15 characters are kept) where the system shows thread names, each
    // from before the constructor returns.
    explicit ThreadPool (unsigned numWorkers, const char* threadName = "Vantor pool");

    // Stops taking tasks, drops the ones not started, and joins the workers.
    ~ThreadPool();

    ThreadPool (const ThreadPool&) = delete;
    ThreadPool& operator= (const ThreadPool&) = delete;

    // Queues a task; throws std::runtime_error "enqueue on stopped ThreadPool" once the pool is stopped.
    std::future<void> enqueue (std::function<void()> task);

    void stop();

    // The shared pool of image loads (two to four workers named imageLoadingThreadName): the one somebody
    // holds, else a new one. Hold it only where a worker never drops the last reference (a worker cannot
    // join itself).
    static std::shared_ptr<ThreadPool> imageLoading();
    // The shared pool while somebody holds it; null otherwise.
    static std::shared_ptr<ThreadPool> imageLoadingInUse();
    static constexpr const char* imageLoadingThreadName = "Vantor images";

private:
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopped = false;
    std::vector<std::thread> workers;
};
