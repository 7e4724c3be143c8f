#include "engine/core/ContentHandOff.h"

#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "engine/core/VoiceAllocator.h"

#include <cstddef>

ContentHandOff::ContentHandOff (MorrowContent* contentManager, const AudioBlockClock& blockClock)
    : content (contentManager), clock (blockClock)
{
    staged.reserve (ContentReleaseQueue::defaultCapacity);
}

bool ContentHandOff::hasQueuedRelease() const noexcept
{
    std::uint32_t key = 0;
    return releases.peek (key);
}

void ContentHandOff::drain (bool all, const VoiceAllocator& allocator)
{
    // Keys move from the lock-free queue to the staging list with the block-clock ticket of this tick: a
    // voice that picked up an item just before its release is counted among the allocator's items in use
    // once every audio section that began before the ticket has ended.
    std::uint32_t key = 0;
    const std::uint64_t ticket = clock.ticket();
    while (releases.peek (key))
    {
        staged.push_back ({ key, ticket });
        releases.pop();
    }

    std::size_t done = 0;
    for (; done < staged.size(); ++done)
    {
        const auto& entry = staged[done];
        if (! all && (! clock.passed (entry.ticket) || allocator.usesItem (entry.key)))
            break;
        const auto item = ContentItemKey::unpack (entry.key);
        if (content != nullptr)
            content->unloadItem (item.kind, item.bank, item.item, item.flag != 0);
    }
    staged.erase (staged.begin(), staged.begin() + static_cast<std::ptrdiff_t> (done));
}

void ContentHandOff::countDownGate()
{
    if (! staged.empty())
        return;
    int gateCount = gate.load (std::memory_order_relaxed);
    if (gateCount > 0)
        gate.store (--gateCount, std::memory_order_relaxed);
    if (gateCount == 0 && (content == nullptr || content->loadingCount() == 0))
        gate.store (-1, std::memory_order_relaxed);
}
