#pragma once

#include <cstdint>
#include <string>

// Calls a real-time thread must not make, counted on the threads that ask for it. The library that
// defines these replaces the process's malloc family, the mutex locks and the file and socket calls
// (linked into a test executable, whose exported definitions take precedence over the C library's for
// every module the process loads, plug-ins included). Each replacement forwards to the C library and,
// on a thread inside a CountedScope, counts the call when its caller lies outside the executable: the
// calls of the loaded plug-in (and of the libraries it calls), not the host's own around them. operator
// new and delete reach malloc and free.
// A scope may also count the calls of the executable's own code (the unit tests that link the code they
// check), and it sums the bytes its allocations asked for.
// The replacements cannot coexist with a sanitizer's own: a sanitizer build links a stand-in that counts
// nothing, and audioThreadCallsAreCounted() says so.
namespace vantor::test
{
struct AudioThreadCallCounts
{
    std::int64_t allocations = 0; // malloc, calloc, realloc, aligned allocations
    std::int64_t frees = 0;
    std::int64_t locks = 0; // pthread mutex and read-write lock acquisitions that may wait
    std::int64_t tryLocks = 0; // attempts that never wait (pthread_mutex_trylock)
    std::int64_t fileCalls = 0; // open, fopen, read, write and their relatives
    // Writes to an event descriptor: a wake of another thread's event loop, which never blocks. Not file
    // calls, and not forbidden; counted apart so that a test can still see them.
    std::int64_t wakes = 0;
    std::int64_t socketCalls = 0; // socket, connect, send, receive
    std::int64_t allocatedBytes = 0; // the sizes the counted allocations asked for

    // The distinct mutexes locked with a wait, the first few of them (more are counted, not kept).
    static constexpr int keptMutexes = 8;
    const void* mutexes[keptMutexes] = {};
    int distinctMutexes = 0;

    // Every call counted, try-locks included.
    std::int64_t total() const noexcept { return allocations + frees + locks + tryLocks + fileCalls + socketCalls; }
    std::string describe() const;
};

// Whose calls a scope counts: those of the loaded modules (a plug-in under test), or every caller's,
// the executable's own code included.
enum class CountedCallers
{
    loadedModules,
    everyone
};

// Adds the forbidden calls made on the constructing thread to `counts` until it is destroyed. Not nestable.
class CountedScope
{
public:
    explicit CountedScope (AudioThreadCallCounts& counts, CountedCallers callers = CountedCallers::loadedModules) noexcept;
    ~CountedScope();

    CountedScope (const CountedScope&) = delete;
    CountedScope& operator= (const CountedScope&) = delete;
};

// The allocations every caller makes on the constructing thread while it lives: the unit tests' check that
// code linked into the test executable allocates nothing.
class AllocationCounter
{
public:
    std::int64_t count() const noexcept { return counts.allocations; }

private:
    AudioThreadCallCounts counts;
    CountedScope scope { counts, CountedCallers::everyone };
};

// Whether the replacements are in place (false when the test executable was linked without them).
bool audioThreadCallsAreCounted() noexcept;
} // namespace vantor::test
