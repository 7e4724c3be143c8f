/*
 * Replaces the C library's allocation, locking, file and socket functions for the process and
 * counts the calls made on a thread while a CountedScope is open there. Each replacement takes its
 * own return address, adds to the open scope's counts if the caller lies outside the executable or
 * the scope counts everyone, and passes the call on. The allocation functions reach the C library
 * through its __libc_ names, the others through pointers looked up with dlsym. The open scope is a
 * thread-local pointer, so work on other threads does not disturb the counts.
 */
#include "tests/support/AudioThreadCalls.h"

#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>

// glibc's own entry points, bound by the linker. Looking the allocators up with dlsym could go
// round in a circle, because dlsym may itself allocate.
extern "C"
{
    void* __libc_malloc (size_t);
    void __libc_free (void*);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace vantor::test
{
namespace
{
// The counts of the scope open on this thread, or null. Plain thread-local storage of the executable:
// reading it neither allocates nor locks.
thread_local AudioThreadCallCounts* activeCounts = nullptr;
// Belongs to the open scope like the pointer above, and is read only while that pointer is set.
thread_local bool countingEveryCaller = false;

template <typename Function>
Function next (const char* name)
{
    // RTLD_NEXT searches the objects after this one, so it finds the C library's function and not
    // the replacement of the same name. A name that is not found gives null.
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

// The C library's own functions behind the replacements that have no public alias, looked up once
// before main (and on first use, for calls made by earlier initialisers).
struct Originals
{
    int (*mutexLock) (pthread_mutex_t*) = nullptr;
    int (*mutexTryLock) (pthread_mutex_t*) = nullptr;
    int (*mutexTimedLock) (pthread_mutex_t*, const struct timespec*) = nullptr;
    int (*readLock) (pthread_rwlock_t*) = nullptr;
    int (*writeLock) (pthread_rwlock_t*) = nullptr;
    int (*open) (const char*, int, ...) = nullptr;
    int (*open64) (const char*, int, ...) = nullptr;
    int (*openat) (int, const char*, int, ...) = nullptr;
    FILE* (*fopen) (const char*, const char*) = nullptr;
    FILE* (*fopen64) (const char*, const char*) = nullptr;
    ssize_t (*read) (int, void*, size_t) = nullptr;
    ssize_t (*write) (int, const void*, size_t) = nullptr;
    size_t (*fread) (void*, size_t, size_t, FILE*) = nullptr;
    size_t (*fwrite) (const void*, size_t, size_t, FILE*) = nullptr;
    int (*socket) (int, int, int) = nullptr;
    int (*connect) (int, const struct sockaddr*, socklen_t) = nullptr;
    ssize_t (*send) (int, const void*, size_t, int) = nullptr;
    ssize_t (*sendto) (int, const void*, size_t, int, const struct sockaddr*, socklen_t) = nullptr;
    ssize_t (*recv) (int, void*, size_t, int) = nullptr;
    ssize_t (*recvfrom) (int, void*, size_t, int, struct sockaddr*, socklen_t*) = nullptr;
};

Originals& originals()
{
    // The table is filled completely before anyone sees it. A new replacement needs its field and
    // its lookup here, or it would forward through a null pointer.
    static Originals functions = []
    {
        Originals o;
        o.mutexLock = next<decltype (o.mutexLock)> ("pthread_mutex_lock");
        o.mutexTryLock = next<decltype (o.mutexTryLock)> ("pthread_mutex_trylock");
        o.mutexTimedLock = next<decltype (o.mutexTimedLock)> ("pthread_mutex_timedlock");
        o.readLock = next<decltype (o.readLock)> ("pthread_rwlock_rdlock");
        o.writeLock = next<decltype (o.writeLock)> ("pthread_rwlock_wrlock");
        o.open = next<decltype (o.open)> ("open");
        o.open64 = next<decltype (o.open64)> ("open64");
        o.openat = next<decltype (o.openat)> ("openat");
        o.fopen = next<decltype (o.fopen)> ("fopen");
        o.fopen64 = next<decltype (o.fopen64)> ("fopen64");
        o.read = next<decltype (o.read)> ("read");
        o.write = next<decltype (o.write)> ("write");
        o.fread = next<decltype (o.fread)> ("fread");
        o.fwrite = next<decltype (o.fwrite)> ("fwrite");
        o.socket = next<decltype (o.socket)> ("socket");
        o.connect = next<decltype (o.connect)> ("connect");
        o.send = next<decltype (o.send)> ("send");
        o.sendto = next<decltype (o.sendto)> ("sendto");
        o.recv = next<decltype (o.recv)> ("recv");
        o.recvfrom = next<decltype (o.recvfrom)> ("recvfrom");
        return o;
    }();
    return functions;
}

// The address range of the executable's own code: the host's side of every call. A call whose caller
// lies there is the host's, not the plug-in's, and is not counted.
struct CodeRange
{
    // Half open: `end` is the first address past the code. The initial empty range holds no
    // address, so without a found segment every caller would count as foreign.
    std::uintptr_t begin = 0, end = 0;
    bool holds (const void* address) const noexcept
    {
        const auto a = reinterpret_cast<std::uintptr_t> (address);
        return a >= begin && a < end;
    }
};

CodeRange findExecutableCode()
{
    CodeRange range;
    dl_iterate_phdr (
        [] (dl_phdr_info* info, size_t, void* data)
        {
            // The first object listed is the executable.
            auto& r = *static_cast<CodeRange*> (data);
            for (int i = 0; i < info->dlpi_phnum; ++i)
            {
                const auto& segment = info->dlpi_phdr[i];
                // The executable segment is the one that holds the code, and so the return
                // addresses of the executable's calls.
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
                {
                    // Segment addresses are relative to where the object was loaded, so the load
                    // address is added; it differs from run to run for a position-independent
                    // executable.
                    r.begin = info->dlpi_addr + segment.p_vaddr;
                    r.end = r.begin + segment.p_memsz;
                }
            }
            // A non-zero result ends the walk after this first object, which keeps shared
            // libraries out of the range.
            return 1;
        },
        &range);
    return range;
}

// Found once during static initialisation, so that a counted call only compares two addresses.
const CodeRange executableCode = findExecutableCode();

// Runs the lookups during static initialisation, so that they do not normally fall inside a
// counted scope. The comma only supplies a value for the variable.
[[maybe_unused]] const bool resolvedBeforeMain = (originals(), true);

// Whether `file` is an event descriptor (eventfd), asked only for calls that are counted.
bool isEventDescriptor (int file) noexcept
{
    // Large enough for the 14 characters of the prefix, the longest int and the terminator.
    char link[40];
    char target[64];
    std::snprintf (link, sizeof (link), "/proc/self/fd/%d", file);
    // readlink adds no terminator, so one byte is held back for it. It is not among the replaced
    // functions, so asking does not change the counts.
    const auto length = readlink (link, target, sizeof (target) - 1);
    // A descriptor that cannot be looked up is treated as an ordinary file.
    if (length <= 0)
        return false;
    target[length] = '\0';
    return std::strcmp (target, "anon_inode:[eventfd]") == 0;
}

// The counts a call of `caller` on this thread adds to, or null when it is not counted.
inline AudioThreadCallCounts* countsFor (const void* caller) noexcept
{
    // Tested first, so a thread without a scope pays for little more than one thread-local read on
    // each call.
    auto* counts = activeCounts;
    return counts != nullptr && (countingEveryCaller || ! executableCode.holds (caller)) ? counts : nullptr;
}

// Takes the counter as a member pointer, so that the replacements share one test of whether the
// caller counts.
inline void count (std::int64_t AudioThreadCallCounts::*field, const void* caller) noexcept
{
    if (auto* counts = countsFor (caller))
        ++(counts->*field);
}

inline void countAllocation (std::size_t bytes, const void* caller) noexcept
{
    if (auto* counts = countsFor (caller))
    {
        // Requests are counted, not successes: the size is added before the C library has
        // answered.
        ++counts->allocations;
        counts->allocatedBytes += static_cast<std::int64_t> (bytes);
    }
}

// Adds to the locks on each counted call, but to the distinct mutexes only for an address not seen
// before. The addresses sit in a fixed array because a growing container would allocate, inside
// the very code that counts allocations.
void countMutex (const void* mutex, const void* caller) noexcept
{
    auto* counts = countsFor (caller);
    if (counts == nullptr)
        return;
    ++counts->locks;
    // distinctMutexes can run past the array, so the search stops at the entries really stored.
    const int kept = std::min (counts->distinctMutexes, AudioThreadCallCounts::keptMutexes);
    for (int i = 0; i < kept; ++i)
        if (counts->mutexes[i] == mutex)
            return;
    if (counts->distinctMutexes < AudioThreadCallCounts::keptMutexes)
        counts->mutexes[counts->distinctMutexes] = mutex;
    // Exact up to keptMutexes. Beyond that it is an upper limit, since a mutex that was not stored
    // counts again each time it is locked.
    ++counts->distinctMutexes;
}

// open's mode argument is only there when the flags create a file.
inline bool takesMode (int flags) noexcept
{
    // O_TMPFILE is made of several bits and shares one with O_DIRECTORY, so all of them must
    // match; opening a plain folder passes no mode.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}
} // namespace

std::string AudioThreadCallCounts::describe() const
{
    // Builds strings, which may allocate, so call it after the scope has closed or it can change
    // the counts it reports.
    return std::to_string (allocations) + " allocations, " + std::to_string (frees) + " frees, "
           + std::to_string (locks) + " waiting locks (on " + std::to_string (distinctMutexes) + " mutexes), "
           + std::to_string (tryLocks) + " try-locks, " + std::to_string (fileCalls) + " file calls, "
           + std::to_string (socketCalls) + " socket calls, " + std::to_string (wakes) + " event-descriptor wakes";
}

CountedScope::CountedScope (AudioThreadCallCounts& counts, CountedCallers callers) noexcept
{
    // The choice of callers is set before the pointer, because counting starts as soon as the
    // pointer is set. The counts must outlive the scope.
    countingEveryCaller = callers == CountedCallers::everyone;
    activeCounts = &counts;
}

CountedScope::~CountedScope()
{
    // Stops the counting first, then resets the choice. The pointer goes back to null and not to
    // an earlier scope, so scopes on one thread must not be nested, and a scope must end on the
    // thread that opened it.
    activeCounts = nullptr;
    countingEveryCaller = false;
}

bool audioThreadCallsAreCounted() noexcept
{
    // The C library's strdup allocating through this file's malloc proves that it is the one every
    // module calls (its caller, the C library, is not the executable).
    AudioThreadCallCounts counts;
    char* copy = nullptr;
    {
        CountedScope scope (counts);
        copy = strdup ("counted");
    }
    // Freed after the scope has closed, and through the replacement, which matches the malloc that
    // made the block.
    std::free (copy);
    // 0 would mean that the C library reached some other malloc, and the counts of a test would
    // then prove nothing.
    return counts.allocations == 1;
}
} // namespace vantor::test

using vantor::test::AudioThreadCallCounts;
using vantor::test::count;
using vantor::test::countAllocation;
using vantor::test::originals;

// Default visibility lets other modules bind to these definitions even in a build that hides its
// symbols; C linkage keeps the names unmangled so that they match.
#define VANTOR_EXPORTED extern "C" __attribute__ ((visibility ("default")))

VANTOR_EXPORTED void* malloc (size_t size)
{
    // The return address must be taken here in the replacement. Taken in a helper it could point
    // into this executable, and the call would be passed over as the host's own.
    countAllocation (size, __builtin_return_address (0));
    return __libc_malloc (size);
}

VANTOR_EXPORTED void free (void* block)
{
    // Freeing null does nothing, so it is not counted.
    if (block != nullptr)
        count (&AudioThreadCallCounts::frees, __builtin_return_address (0));
    __libc_free (block);
}

// The trailing underscore keeps the parameter from hiding the `count` function used by the other
// replacements.
VANTOR_EXPORTED void* calloc (size_t count_, size_t size)
{
    countAllocation (count_ * size, __builtin_return_address (0));
    return __libc_calloc (count_, size);
}

VANTOR_EXPORTED void* realloc (void* block, size_t size)
{
    // Counts as one allocation of the whole new size, even if the block grows in place, and the
    // release of an old block is not added to the frees.
    countAllocation (size, __builtin_return_address (0));
    return __libc_realloc (block, size);
}

VANTOR_EXPORTED void* memalign (size_t alignment, size_t size)
{
    countAllocation (size, __builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

VANTOR_EXPORTED void* aligned_alloc (size_t alignment, size_t size)
{
    // Forwarded through memalign, which takes the same two arguments.
    countAllocation (size, __builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

VANTOR_EXPORTED int posix_memalign (void** result, size_t alignment, size_t size)
{
    countAllocation (size, __builtin_return_address (0));
    // The alignment must be a power of two no smaller than a pointer. 24 is refused because 24 &
    // 23 is 16, while 32 & 31 is 0. The request has been counted by then, refused or not.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    // Errors go back as the return value, and `result` is only written on success.
    void* block = __libc_memalign (alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

VANTOR_EXPORTED int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // Counted whether or not the mutex is free: what matters is that the call could wait.
    vantor::test::countMutex (mutex, __builtin_return_address (0));
    return originals().mutexLock (mutex);
}

VANTOR_EXPORTED int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    // Kept apart from the locks because a try-lock returns at once instead of waiting.
    count (&AudioThreadCallCounts::tryLocks, __builtin_return_address (0));
    return originals().mutexTryLock (mutex);
}

VANTOR_EXPORTED int pthread_mutex_timedlock (pthread_mutex_t* mutex, const struct timespec* until)
{
    // A wait with a time limit is still a wait, so it counts as a lock.
    vantor::test::countMutex (mutex, __builtin_return_address (0));
    return originals().mutexTimedLock (mutex, until);
}

VANTOR_EXPORTED int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
    // Read-write locks add to the locks but not to the distinct mutexes, so the two numbers need
    // not agree.
    count (&AudioThreadCallCounts::locks, __builtin_return_address (0));
    return originals().readLock (lock);
}

VANTOR_EXPORTED int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
    count (&AudioThreadCallCounts::locks, __builtin_return_address (0));
    return originals().writeLock (lock);
}

VANTOR_EXPORTED int open (const char* path, int flags, ...)
{
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    mode_t mode = 0;
    // Reading an argument that was not passed is undefined, so the mode is fetched only when the
    // flags call for one. Otherwise 0 is passed on, which open ignores.
    if (vantor::test::takesMode (flags))
    {
        va_list args;
        va_start (args, flags);
        mode = va_arg (args, mode_t);
        va_end (args);
    }
    return originals().open (path, flags, mode);
}

VANTOR_EXPORTED int open64 (const char* path, int flags, ...)
{
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    mode_t mode = 0;
    // The same rule for the mode as in open, forwarded to the 64-bit variant's own function.
    if (vantor::test::takesMode (flags))
    {
        va_list args;
        va_start (args, flags);
        mode = va_arg (args, mode_t);
        va_end (args);
    }
    return originals().open64 (path, flags, mode);
}

VANTOR_EXPORTED int openat (int folder, const char* path, int flags, ...)
{
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    mode_t mode = 0;
    // The mode follows the flags here too; the folder descriptor goes through untouched.
    if (vantor::test::takesMode (flags))
    {
        va_list args;
        va_start (args, flags);
        mode = va_arg (args, mode_t);
        va_end (args);
    }
    return originals().openat (folder, path, flags, mode);
}

VANTOR_EXPORTED FILE* fopen (const char* path, const char* mode)
{
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    return originals().fopen (path, mode);
}

VANTOR_EXPORTED FILE* fopen64 (const char* path, const char* mode)
{
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    return originals().fopen64 (path, mode);
}

VANTOR_EXPORTED ssize_t read (int file, void* data, size_t size)
{
    // Any descriptor counts as a file here, an event descriptor or a socket included; only write
    // tells event descriptors apart.
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    return originals().read (file, data, size);
}

VANTOR_EXPORTED ssize_t write (int file, const void* data, size_t size)
{
    const void* caller = __builtin_return_address (0);
    // Asks about the descriptor only for a call that will be counted, since the answer costs a
    // system call. A write to an event descriptor wakes another thread and is reported apart from
    // file output.
    if (vantor::test::countsFor (caller) != nullptr)
        count (vantor::test::isEventDescriptor (file) ? &AudioThreadCallCounts::wakes : &AudioThreadCallCounts::fileCalls,
               caller);
    return originals().write (file, data, size);
}

VANTOR_EXPORTED size_t fread (void* data, size_t size, size_t items, FILE* file)
{
    // One call however many items it moves, even if the stream's buffer can serve it without
    // reaching the file.
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    return originals().fread (data, size, items, file);
}

VANTOR_EXPORTED size_t fwrite (const void* data, size_t size, size_t items, FILE* file)
{
    count (&AudioThreadCallCounts::fileCalls, __builtin_return_address (0));
    return originals().fwrite (data, size, items, file);
}

VANTOR_EXPORTED int socket (int domain, int type, int protocol)
{
    // Opening a socket counts just like using one.
    count (&AudioThreadCallCounts::socketCalls, __builtin_return_address (0));
    return originals().socket (domain, type, protocol);
}

VANTOR_EXPORTED int connect (int socket_, const struct sockaddr* address, socklen_t length)
{
    // The underscore in `socket_` keeps the parameter distinct from the function of that name.
    count (&AudioThreadCallCounts::socketCalls, __builtin_return_address (0));
    return originals().connect (socket_, address, length);
}

VANTOR_EXPORTED ssize_t send (int socket_, const void* data, size_t size, int flags)
{
    count (&AudioThreadCallCounts::socketCalls, __builtin_return_address (0));
    return originals().send (socket_, data, size, flags);
}

VANTOR_EXPORTED ssize_t sendto (int socket_, const void* data, size_t size, int flags, const struct sockaddr* to,
                                socklen_t length)
{
    count (&AudioThreadCallCounts::socketCalls, __builtin_return_address (0));
    return originals().sendto (socket_, data, size, flags, to, length);
}

VANTOR_EXPORTED ssize_t recv (int socket_, void* data, size_t size, int flags)
{
    count (&AudioThreadCallCounts::socketCalls, __builtin_return_address (0));
    return originals().recv (socket_, data, size, flags);
}

VANTOR_EXPORTED ssize_t recvfrom (int socket_, void* data, size_t size, int flags, struct sockaddr* from,
                                  socklen_t* length)
{
    // The sender's address and its length are passed on as given, so null pointers reach the C
    // library unchanged.
    count (&AudioThreadCallCounts::socketCalls, __builtin_return_address (0));
    return originals().recvfrom (socket_, data, size, flags, from, length);
}
