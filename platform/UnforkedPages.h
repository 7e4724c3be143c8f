#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <new>
#include <vector>

// Memory on pages of its own that a fork of the process leaves out of the child (madvise MADV_DONTFORK).
// After a fork, every page the parent and the child share is copied the next time either writes it: a host
// that forks (to start a helper program, a scanner) while it plays would make the audio thread take a page
// fault on each page of every line it writes. Pages left out of the child stay the parent's own, so writing
// them costs nothing after a fork. The child never sees these pages: only the audio side's buffers belong
// here, never memory a child could use.
namespace vantor::platform
{
inline std::size_t pageBytes() noexcept
{
    static const std::size_t bytes = static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
    return bytes;
}

inline std::size_t wholePages (std::size_t bytes) noexcept
{
    const std::size_t page = pageBytes();
    return (bytes + page - 1) / page * page;
}

// Maps `bytes` (rounded up to whole pages) of zeroed memory that a fork leaves out; throws std::bad_alloc.
// The pages take memory where they are first written.
inline void* mapUnforkedPages (std::size_t bytes)
{
    const std::size_t size = wholePages (bytes);
    void* mapped = mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    madvise (mapped, size, MADV_DONTFORK);
    return mapped;
}

inline void unmapUnforkedPages (void* pages, std::size_t bytes) noexcept
{
    if (pages != nullptr)
        munmap (pages, wholePages (bytes));
}

// An allocator for the audio side's lines and tables: blocks of a page or more come from unforked pages, smaller
// ones (which share their page with other data anyway) from the heap.
template <typename T>
struct UnforkedAllocator
{
    using value_type = T;

    UnforkedAllocator() noexcept = default;
    template <typename U>
    UnforkedAllocator (const UnforkedAllocator<U>&) noexcept
    {
    }

    T* allocate (std::size_t count)
    {
        const std::size_t bytes = count * sizeof (T);
        if (bytes >= pageBytes())
            return static_cast<T*> (mapUnforkedPages (bytes)); // pages: aligned for any value type
        return static_cast<T*> (::operator new (bytes, std::align_val_t (alignof (T))));
    }

    void deallocate (T* values, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof (T);
        if (bytes >= pageBytes())
            unmapUnforkedPages (values, bytes);
        else
            ::operator delete (values, std::align_val_t (alignof (T)));
    }

    template <typename U>
    bool operator== (const UnforkedAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A vector of the audio side's samples or state whose storage a fork leaves out (see above).
template <typename T>
using UnforkedVector = std::vector<T, UnforkedAllocator<T>>;
} // namespace vantor::platform
