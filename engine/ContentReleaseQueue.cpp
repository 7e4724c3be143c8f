/*
 * Passes item keys from many producer threads to one consumer, through a ring of sequence-numbered
 * cells with a table of per-item counters behind it. A push claims a cell by advancing tail, or
 * counts the key when the ring is full. The consumer peeks, decides, then pops; peek remembers
 * where it found the key so that pop removes that same one. Ring keys keep their order, whereas
 * counted keys come out in table order.
 */
#include "engine/ContentReleaseQueue.h"

#include <bit>

namespace
{
// The result is at least 2, since in a ring of one cell a filled cell's sequence would equal the
// next position and look free. 300 becomes 512.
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
    // A sequence equal to a position means the cell is free for that position, so cell i starts at
    // i.
    for (std::size_t i = 0; i < size; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);
    mask = size - 1;
}

ContentReleaseQueue::~ContentReleaseQueue() = default;

// Numbers the keys densely, with item varying fastest. Kind 2, flag 1, bank 3, item 5 gives ((1 *
// 2 + 1) * 128 + 3) * 128 + 5 = 49541. Fields out of range give none, which keeps the table index
// in bounds.
std::size_t ContentReleaseQueue::overflowSlotOf (std::uint32_t key) noexcept
{
    const std::size_t kind = key >> 24, flag = (key >> 16) & 0xFF, bank = (key >> 8) & 0xFF, item = key & 0xFF;
    if (kind < 1 || kind > kinds || flag >= flags || bank >= banks || item >= items)
        return none;
    return (((kind - 1) * flags + flag) * banks + bank) * items + item;
}

// Undoes overflowSlotOf by peeling the fields off in reverse: 49541 gives item 5, bank 3, flag 1,
// kind 2. Both must change together.
std::uint32_t ContentReleaseQueue::keyOfOverflowSlot (std::size_t slot) noexcept
{
    const auto item = slot % items;
    slot /= items;
    const auto bank = slot % banks;
    slot /= banks;
    const auto flag = slot % flags;
    const auto kind = slot / flags + 1;
    return static_cast<std::uint32_t> ((kind << 24) | (flag << 16) | (bank << 8) | item);
}

bool ContentReleaseQueue::push (std::uint32_t key) noexcept
{
    auto position = tail.load (std::memory_order_relaxed);
    for (;;)
    {
        Cell& cell = cells[position & mask];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);
        // With 256 cells, position 256 maps to cell 0. While its first key waits there the
        // sequence is 1, so the difference is negative; the pop sets it to 256 and the difference
        // becomes 0.
        const auto difference = static_cast<std::intptr_t> (sequence) - static_cast<std::intptr_t> (position);
        if (difference == 0)
        {
            if (tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                cell.key = key;
                // The release store publishes the key written just before it; the consumer's
                // acquire load of head + 1 pairs with it.
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            break; // the ring is full
        }
        else
        {
            position = tail.load (std::memory_order_relaxed);
        }
    }

    const auto slot = overflowSlotOf (key);
    if (slot == none)
        return false;
    // Count first, then mark: the consumer clears a mark before it reads the count, so a mark is never
    // lost for a counter that is above zero.
    std::atomic_ref (overflowCounts[slot]).fetch_add (1, std::memory_order_seq_cst);
    overflowTotal.fetch_add (1, std::memory_order_seq_cst);
    std::atomic_ref (overflowMarks[slot / 64]).fetch_or (std::uint64_t { 1 } << (slot % 64), std::memory_order_seq_cst);
    return true;
}

// A cell that a producer has claimed but not yet published also reads as empty here.
bool ContentReleaseQueue::ringHead (std::uint32_t& key) const noexcept
{
    const Cell& cell = cells[head & mask];
    if (cell.sequence.load (std::memory_order_acquire) != head + 1)
        return false;
    key = cell.key;
    return true;
}

std::size_t ContentReleaseQueue::findOverflow() const noexcept
{
    if (overflowTotal.load (std::memory_order_seq_cst) == 0)
        return none;

    for (std::size_t n = 0; n < overflowWords; ++n)
    {
        const auto word = (scanWord + n) % overflowWords;
        auto bits = std::atomic_ref (overflowMarks[word]).load (std::memory_order_seq_cst);
        while (bits != 0)
        {
            const auto bit = static_cast<std::size_t> (std::countr_zero (bits));
            bits &= bits - 1;
            const auto slot = word * 64 + bit;
            // A mark can outlive its count: a producer may set it after the consumer has already
            // taken that count, so the counter decides.
            if (std::atomic_ref (overflowCounts[slot]).load (std::memory_order_seq_cst) > 0)
            {
                // The next search resumes at this word instead of rescanning the table from the
                // start.
                scanWord = word;
                return slot;
            }
        }
    }
    return none;
}

bool ContentReleaseQueue::peek (std::uint32_t& key) const noexcept
{
    peekedRing = false;
    peekedSlot = none;
    if (ringHead (key))
    {
        peekedRing = true;
        return true;
    }
    peekedSlot = findOverflow();
    if (peekedSlot == none)
        return false;
    key = keyOfOverflowSlot (peekedSlot);
    return true;
}

bool ContentReleaseQueue::pop() noexcept
{
    if (! peekedRing && peekedSlot == none)
    {
        std::uint32_t key = 0;
        if (! peek (key))
            return false;
    }

    if (peekedRing)
    {
        Cell& cell = cells[head & mask];
        // Frees the cell for the position one lap ahead: head + mask + 1 is head plus the ring
        // size.
        cell.sequence.store (head + mask + 1, std::memory_order_release);
        ++head;
    }
    else
    {
        const auto slot = peekedSlot;
        overflowTotal.fetch_sub (1, std::memory_order_seq_cst);
        if (std::atomic_ref (overflowCounts[slot]).fetch_sub (1, std::memory_order_seq_cst) == 1)
        {
            // Clear the mark, then look again: a producer that counted meanwhile marks it afresh.
            const auto bit = std::uint64_t { 1 } << (slot % 64);
            std::atomic_ref (overflowMarks[slot / 64]).fetch_and (~bit, std::memory_order_seq_cst);
            if (std::atomic_ref (overflowCounts[slot]).load (std::memory_order_seq_cst) > 0)
                std::atomic_ref (overflowMarks[slot / 64]).fetch_or (bit, std::memory_order_seq_cst);
        }
    }
    peekedRing = false;
    peekedSlot = none;
    return true;
}
