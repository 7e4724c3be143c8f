/*
 * Keeps two tuning references in step with the global parameters. follow() joins a table's bank
 * and item into one number, loads the new item when that number changes and hands the old item's
 * key back to the caller, while unloadAll() unloads the items directly.
 */
#include "engine/core/TuningTables.h"

#include "engine/ContentItemKey.h"
#include "engine/GlobalParameterId.h"
#include "engine/MorrowContent.h"
#include "engine/core/GlobalParameters.h"

namespace
{
bool refersToItem (int reference) noexcept
{
    return (reference >> 8) < 128 && (reference & 0xFF) < 128;
}
} // namespace

TuningTables::TuningTables (MorrowContent* engineContent) noexcept : content (engineContent)
{
    for (auto& r : reference)
        r.store (none, std::memory_order_relaxed);
}

bool TuningTables::follow (int table, const GlobalParameters& globals, std::uint32_t& released)
{
    using G = GlobalParameterId;
    // The factor 128.9 keeps truncation from losing a step: 127/128 gives 127.89, so 127, and 1.0
    // gives 128, which means no item.
    const int bank = static_cast<int> (128.9f * globals.get (table == 0 ? G::tuning1Bank : G::tuning2Bank));
    const int item = static_cast<int> (128.9f * globals.get (table == 0 ? G::tuning1Item : G::tuning2Item));
    const int wanted = bank * 256 + item;
    auto& current = reference[static_cast<std::size_t> (table)];
    const int old = current.load (std::memory_order_relaxed);
    if (wanted == old)
        return false;
    ContentHandle* loaded = nullptr;
    if (content != nullptr && bank < 128 && item < 128)
        loaded = content->loadItem (contentKindTuning, bank, item, false);
    handle[static_cast<std::size_t> (table)].store (loaded, std::memory_order_release);
    current.store (wanted, std::memory_order_relaxed);
    // Either half at 128 means no item: 5 x 256 + 128 = 1408 counts as none just as 0x8080 does.
    // `released` is then left untouched.
    if (! refersToItem (old))
        return false;
    released = ContentItemKey { contentKindTuning, 0, old >> 8, old & 0xFF }.pack();
    return true;
}

void TuningTables::unloadAll()
{
    for (auto& r : reference)
    {
        const int old = r.exchange (none);
        if (content != nullptr && ContentItemKey { contentKindTuning, 0, old >> 8, old & 0xFF }.refersToItem())
            content->unloadItem (contentKindTuning, old >> 8, old & 0xFF, false);
    }
}

void TuningTables::names (int table, char (&bank)[64], char (&item)[64]) const
{
    // Without content both buffers keep what they held, so the caller has to fill them beforehand.
    if (content == nullptr)
        return;
    const int r = reference[static_cast<std::size_t> (table)].load (std::memory_order_relaxed);
    content->getItemName (contentKindTuning, r >> 8, -1, bank);
    content->getItemName (contentKindTuning, r >> 8, r & 0xFF, item);
}
