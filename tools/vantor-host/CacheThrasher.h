#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace vantor::host
{
// What a busy machine does to the caches a plug-in's blocks rely on, made on purpose so that a measure does
// not depend on what else happens to run.

// A neighbour: a thread on another processor that keeps writing through a buffer larger than the shared
// cache, from construction until destruction.
class CacheThrasher
{
public:
    // cpu: the processor the neighbour runs on (it is not moved when the system refuses).
    explicit CacheThrasher (int cpu, std::size_t bytes = defaultBytes);
    ~CacheThrasher();

    CacheThrasher (const CacheThrasher&) = delete;
    CacheThrasher& operator= (const CacheThrasher&) = delete;

    static constexpr std::size_t defaultBytes = 64u << 20;

private:
    std::vector<unsigned char> buffer;
    std::atomic<bool> stop { false };
    std::thread worker;
};

// The caller's own eviction: between two blocks a host thread reads and writes this buffer, larger than the
// private caches and part of the shared one, as a host that does other work between its audio callbacks would.
// Small enough that the walk fits in the pause between blocks of 128 frames on a loaded machine.
class CacheEvictor
{
public:
    explicit CacheEvictor (std::size_t bytes = defaultBytes);

    static constexpr std::size_t defaultBytes = 4u << 20;

    void evict() noexcept;

private:
    std::vector<unsigned char> buffer;
    unsigned char turn = 0;
};
} // namespace vantor::host
