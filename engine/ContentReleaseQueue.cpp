#include "engine/ContentReleaseQueue.h"

namespace
{
std::size_t roundUpToPowerOfTwo (std::size_t n)
{
    std::size_t p = 2;
    while (p < n)
        p <<= 1;
    return p;
}
} // namespace

ContentReleaseQueue::ContentReleaseQueue (std::size_t capacity)
{
    const auto size = roundUpToPowerOfTwo (capacity);
    cells = std::make_unique<Cell[]> (size);
    for (std::size_t i = 0; i < size; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);
    mask = size - 1;
}

ContentReleaseQueue::~ContentReleaseQueue() = default;

bool ContentReleaseQueue::push (std::uint32_t key) noexcept
{
    auto position = tail.load (std::memory_order_relaxed);
    for (;;)
    {
        Cell& cell = cells[position & mask];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = static_cast<std::intptr_t> (sequence) - static_cast<std::intptr_t> (position);
        if (difference == 0)
        {
            if (tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                cell.key = key;
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            return false; // full
        }
        else
        {
            position = tail.load (std::memory_order_relaxed);
        }
    }
}

bool ContentReleaseQueue::peek (std::uint32_t& key) const noexcept
{
    const Cell& cell = cells[head & mask];
    if (cell.sequence.load (std::memory_order_acquire) != head + 1)
        return false;
    key = cell.key;
    return true;
}

bool ContentReleaseQueue::pop() noexcept
{
    Cell& cell = cells[head & mask];
    if (cell.sequence.load (std::memory_order_acquire) != head + 1)
        return false;
    cell.sequence.store (head + mask + 1, std::memory_order_release);
    ++head;
    return true;
}
