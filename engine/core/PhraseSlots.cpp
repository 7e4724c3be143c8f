#include "engine/core/PhraseSlots.h"

PhraseSlots::PhraseSlots (const AudioBlockClock& blockClock) : clock (blockClock)
{
    retired.reserve (slotCount);
}

PhraseSlots::~PhraseSlots()
{
    for (auto& slot : slots)
        delete slot.exchange (nullptr, std::memory_order_acq_rel);
    retired.clear();
}

bool PhraseSlots::replace (int slot, std::unique_ptr<ContentBlock> record)
{
    ContentBlock* old = slots[static_cast<std::size_t> (slot)].exchange (record.release(), std::memory_order_acq_rel);
    if (old == nullptr)
        return false;
    // The arpeggiator may read the old record's sequence: the audio side detaches at its next block, and
    // the record waits for every block that began before.
    const ContentBlock* expected = old;
    sequenceRecord.compare_exchange_strong (expected, nullptr, std::memory_order_acq_rel);
    retired.push_back ({ clock.ticket(), std::unique_ptr<ContentBlock> (old) });
    return true;
}

const ContentBlock* PhraseSlots::record (int slot) const noexcept
{
    if (slot < 0 || slot >= slotCount)
        return nullptr;
    return slots[static_cast<std::size_t> (slot)].load (std::memory_order_acquire);
}

bool PhraseSlots::disposeRetired()
{
    for (auto it = retired.begin(); it != retired.end();)
        it = clock.passed (it->ticket) ? retired.erase (it) : it + 1;
    return ! retired.empty();
}
