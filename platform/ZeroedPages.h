#pragma once

#include "platform/UnforkedPages.h"

#include <sys/mman.h>

#include <cstddef>

// An array of plain values that starts zeroed and takes memory only where it is written: the system maps
// each page of it on first touch. For large preallocated tables that are rarely written (an overflow path),
// which a zero-filling allocation would otherwise make resident in full up front. Reads of untouched pages
// see zeros without mapping memory. A fork of the process leaves the pages out (platform/UnforkedPages.h): the
// audio side writes its queues and lines here.
template <typename T>
class ZeroedPages
{
public:
    explicit ZeroedPages (std::size_t count) : size (count * sizeof (T))
    {
        static_assert (alignof (T) <= alignof (std::max_align_t));
        void* mapped = vantor::platform::mapUnforkedPages (size);
        // One touched entry must map one small page, not a huge page around it.
        madvise (mapped, vantor::platform::wholePages (size), MADV_NOHUGEPAGE);
        values = static_cast<T*> (mapped);
    }

    ~ZeroedPages() { vantor::platform::unmapUnforkedPages (values, size); }

    ZeroedPages (const ZeroedPages&) = delete;
    ZeroedPages& operator= (const ZeroedPages&) = delete;

    T& operator[] (std::size_t index) noexcept { return values[index]; }
    const T& operator[] (std::size_t index) const noexcept { return values[index]; }

private:
    const std::size_t size;
    T* values = nullptr;
};
