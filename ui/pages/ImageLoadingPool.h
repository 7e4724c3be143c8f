#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// A small set of worker threads that run queued tasks in order of arrival. The editor's image loads run
// on the process-wide pool, whose workers are joined when the library unloads.
class ThreadPool
{
public:
    explicit ThreadPool (unsigned numWorkers);

    // Stops taking tasks, drops the ones not started, and joins the workers.
    ~ThreadPool();

    ThreadPool (const ThreadPool&) = delete;
    ThreadPool& operator= (const ThreadPool&) = delete;

    // Queues a task; throws std::runtime_error "enqueue on stopped ThreadPool" once the pool is stopped.
    std::future<void> enqueue (std::function<void()> task);

    void stop();

    // The process-wide pool of image loads (two to four workers).
    static ThreadPool& imageLoading();

private:
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopped = false;
    std::vector<std::thread> workers;
};
