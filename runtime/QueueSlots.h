#pragma once

#include "platform/ZeroedPages.h"
#include "runtime/QueuedCall.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

// The slots of a call ring, on zeroed pages that take memory only once a slot is used: a ring sized for rare
// bursts costs the pages its ordinary traffic reaches. Slots are constructed in order on first use by the
// producer; the first `preparedCount` are constructed (and their pages mapped) up front, so that ordinary
// traffic of a real-time producer never takes a page fault.
class QueueSlots
{
public:
    QueueSlots (std::size_t capacity, std::size_t preparedCount) : storage (capacity)
    {
        prepareUpTo (std::min (preparedCount, capacity));
    }

    ~QueueSlots()
    {
        for (std::size_t index = 0, count = numPrepared(); index < count; ++index)
            (*this)[index].~QueuedCall();
    }

    QueueSlots (const QueueSlots&) = delete;
    QueueSlots& operator= (const QueueSlots&) = delete;

    // A slot below numPrepared().
    QueuedCall& operator[] (std::size_t index) noexcept
    {
        return *std::launder (reinterpret_cast<QueuedCall*> (&storage[index]));
    }
    const QueuedCall& operator[] (std::size_t index) const noexcept
    {
        return *std::launder (reinterpret_cast<const QueuedCall*> (&storage[index]));
    }

    // Producer: makes the slots below `count` usable (those not yet constructed are constructed now).
    void prepareUpTo (std::size_t count) noexcept
    {
        auto prepared = constructed.load (std::memory_order_relaxed);
        if (count <= prepared)
            return;
        for (; prepared < count; ++prepared)
            ::new (static_cast<void*> (&storage[prepared])) QueuedCall();
        constructed.store (prepared, std::memory_order_release);
    }

    // How many slots, counted from the first, have been used or prepared.
    std::size_t numPrepared() const noexcept { return constructed.load (std::memory_order_acquire); }

private:
    struct alignas (QueuedCall) SlotBytes
    {
        unsigned char bytes[sizeof (QueuedCall)];
    };

    ZeroedPages<SlotBytes> storage;
    std::atomic<std::size_t> constructed { 0 };
};
