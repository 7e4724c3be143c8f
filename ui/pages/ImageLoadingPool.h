#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small set of worker threads that run queued tasks in order of arrival. The editor's image loads run
// on the process-wide pool, made when the first page asks for an image and joined when the library
// unloads.
class ThreadPool
{
public:
    // The workers carry `threadName` (at most 15 characters are kept) where the system shows thread names.
    explicit ThreadPool (unsigned numWorkers, const char* threadName = "Vantor pool");

    // Stops taking tasks, drops the ones not started, and joins the workers.
    ~ThreadPool();

    ThreadPool (const ThreadPool&) = delete;
    ThreadPool& operator= (const ThreadPool&) = delete;

    // Queues a task; throws std::runtime_error "enqueue on stopped ThreadPool" once the pool is stopped.
    std::future<void> enqueue (std::function<void()> task);

    void stop();

    // The process-wide pool of image loads (two to four workers named imageLoadingThreadName), made on
    // first use.
    static ThreadPool& imageLoading();
    static constexpr const char* imageLoadingThreadName = "Vantor images";

private:
    void run (const std::string& threadName);

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopped = false;
    std::vector<std::thread> workers;
};
