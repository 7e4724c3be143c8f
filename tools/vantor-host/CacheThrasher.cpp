/*
 * Writes to one byte in each cache line of a buffer, which pulls the line into the cache and
 * displaces other data. CacheThrasher repeats this on its own thread until destroyed; CacheEvictor
 * does one pass per call on the caller's thread.
 */
#include "tools/vantor-host/CacheThrasher.h"

#include <pthread.h>
#include <sched.h>

namespace vantor::host
{
namespace
{
constexpr std::size_t cacheLine = 64;

void touchEveryLine (unsigned char* bytes, std::size_t size, unsigned char value) noexcept
{
    for (std::size_t i = 0; i < size; i += cacheLine)
        bytes[i] = static_cast<unsigned char> (bytes[i] + value);
}
} // namespace

CacheThrasher::CacheThrasher (int cpu, std::size_t bytes) : buffer (bytes, 1)
{
    // Started once buffer and stop are built, as the thread uses both immediately.
    worker = std::thread (
        [this, cpu]
        {
            cpu_set_t set;
            CPU_ZERO (&set);
            CPU_SET (cpu, &set);
            pthread_setaffinity_np (pthread_self(), sizeof (set), &set);
            for (unsigned char value = 1; ! stop.load (std::memory_order_relaxed); ++value)
                touchEveryLine (buffer.data(), buffer.size(), value);
        });
}

CacheThrasher::~CacheThrasher()
{
    stop.store (true, std::memory_order_relaxed);
    // The thread must end before the buffer it writes is freed.
    worker.join();
}

CacheEvictor::CacheEvictor (std::size_t bytes) : buffer (bytes, 1) {}

void CacheEvictor::evict() noexcept
{
    touchEveryLine (buffer.data(), buffer.size(), ++turn);
}
} // namespace vantor::host
