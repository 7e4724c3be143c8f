#pragma once

#include "engine/ContentBlock.h"
#include "engine/parts/AudioBlockClock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The phrase records of the loaded patch (64 slots) and the record whose sequence the arpeggiator plays.
// The structure writer fills and replaces them; a replaced record waits until every audio block that could
// still read it has ended (the block clock), and the audio side takes up a new sequence at block start.
class PhraseSlots
{
public:
    static constexpr int slotCount = 64;

    explicit PhraseSlots (const AudioBlockClock& blockClock);
    ~PhraseSlots();

    PhraseSlots (const PhraseSlots&) = delete;
    PhraseSlots& operator= (const PhraseSlots&) = delete;

    // --- Structure writer -----------------------------------------------------------------------------------

    // Puts `record` (may be null) in the slot; true when a replaced record now waits for the audio side.
    bool replace (int slot, std::unique_ptr<ContentBlock> record);
    // The record of a slot, null for an empty or unknown slot.
    const ContentBlock* record (int slot) const noexcept;
    // The arpeggiator takes up the record's sequence at the audio side's next block.
    void playSequenceOf (const ContentBlock& record) noexcept
    {
        sequenceRecord.store (&record, std::memory_order_release);
    }
    // Deletes the replaced records the audio side has moved past; true when some still wait.
    bool disposeRetired();

    // --- Audio side -----------------------------------------------------------------------------------------

    // At block start: true (and the record, null for none) when the arpeggiator's record changed since the
    // last call; the replaced record is detached here, before the writer may delete it.
    // Inline: asked every block, and nearly always one compare.
    bool takeSequenceChange (const ContentBlock*& record) noexcept
    {
        record = sequenceRecord.load (std::memory_order_acquire);
        if (record == audioSequenceRecord)
            return false;
        audioSequenceRecord = record;
        return true;
    }

private:
    struct RetiredPhrase
    {
        std::uint64_t ticket;
        std::unique_ptr<ContentBlock> record;
    };

    const AudioBlockClock& clock;
    std::array<std::atomic<ContentBlock*>, slotCount> slots {};
    std::atomic<const ContentBlock*> sequenceRecord { nullptr }; // the record whose sequence the arpeggiator plays
    const ContentBlock* audioSequenceRecord = nullptr; // audio side: the record the arpeggiator was given
    std::vector<RetiredPhrase> retired; // structure writer only
};
