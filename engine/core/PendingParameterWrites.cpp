/*
 * Marks and unmarks waiting parameter values in a bitmap with one bit per (part, id), four 64-bit
 * words to a part; out-of-range pairs are ignored.
 */
#include "engine/core/PendingParameterWrites.h"

void PendingParameterWrites::record (int part, int id, float value) noexcept
{
    if (part < 0 || part >= partSlots || id < 0 || id >= idSlots)
        return;
    values[static_cast<std::size_t> (part * idSlots + id)].store (value, std::memory_order_relaxed);
    // Released after the value is stored, so a drain that takes this bit reads this value or a
    // newer one. Part 2, id 70 sets bit 6 of word 9.
    dirty[static_cast<std::size_t> (part * wordsPerPart + id / 64)].fetch_or (std::uint64_t { 1 } << (id % 64),
                                                                              std::memory_order_release);
    pending.store (1, std::memory_order_release);
}

void PendingParameterWrites::discard (int part, int id) noexcept
{
    if (part < 0 || part >= partSlots || id < 0 || id >= idSlots)
        return;
    auto& cell = dirty[static_cast<std::size_t> (part * wordsPerPart + id / 64)];
    const std::uint64_t bit = std::uint64_t { 1 } << (id % 64);
    if ((cell.load (std::memory_order_relaxed) & bit) != 0)
        cell.fetch_and (~bit, std::memory_order_acq_rel);
}
