#pragma once

#include <array>
#include <cstdint>

// MIDI messages that must wait for their sample offset inside the block (or a later block): 100 entries
// of {offset, up to 4 bytes}, kept in arrival order. Audio thread only.
class TimedEventRing
{
public:
    static constexpr int capacity = 100;
    static constexpr std::int32_t noEvent = 99999999;

    struct Event
    {
        std::int32_t offset = 0;
        std::uint8_t bytes[4] = {};
        std::uint8_t length = 0;
    };

    // Appends an event; false (the event is dropped) when the ring is full. Bytes past 4 are not kept.
    bool push (std::int32_t offset, const std::uint8_t* bytes, int length) noexcept;

    // Appends an event; a full ring first makes room by dropping an entry whose value a later message replaces
    // (a host's dense controller stream in a long block), so that the last value of every controller still
    // arrives, in its place. keyOf (event) gives the messages that a later one of the same key replaces wholly
    // (the state after both is the state after the later one alone) a key from 0 to keyCount - 1, every other
    // message -1. Of the entries with an earlier and a later one of their key (the incoming event counts as the
    // latest), the one whose neighbours of that key lie closest together goes, the oldest of equals: a dense
    // stream thins out evenly and keeps its first and last values. The first of a key goes only when no other
    // can. False (the event is dropped) when no entry can go.
    template <typename KeyOf>
    bool pushReplacing (std::int32_t offset, const std::uint8_t* bytes, int length, KeyOf&& keyOf) noexcept
    {
        if (push (offset, bytes, length))
            return true;
        if (count < capacity || bytes == nullptr || length <= 0)
            return false;
        const Event incoming = makeEvent (offset, bytes, length);
        const int victim = replacedEntry (keyOf, incoming);
        if (victim < 0)
            return false;
        removeAt (victim);
        return push (offset, bytes, length);
    }

    static constexpr int keyCount = 1 << 13;

    bool isEmpty() const noexcept { return count == 0; }
    int size() const noexcept { return count; }

    // The oldest event's offset, or noEvent.
    std::int32_t nextOffset() const noexcept
    {
        return count == 0 ? noEvent : events[static_cast<std::size_t> (head)].offset;
    }
    const Event& front() const noexcept { return events[static_cast<std::size_t> (head)]; }
    void pop() noexcept;

    // The events left belong to later blocks: their offsets move back by the block length.
    void rebase (std::int32_t blockLength) noexcept;

    void clear() noexcept { count = head = 0; }

private:
    static Event makeEvent (std::int32_t offset, const std::uint8_t* bytes, int length) noexcept;
    Event& at (int index) noexcept
    {
        const int slot = head + index;
        return events[static_cast<std::size_t> (slot < capacity ? slot : slot - capacity)];
    }
    void removeAt (int index) noexcept;

    // The entry pushReplacing drops (its index from the oldest), or -1.
    template <typename KeyOf>
    int replacedEntry (KeyOf& keyOf, const Event& incoming) noexcept
    {
        // One walk from the oldest: a small open table finds the last entry of each key, which links every
        // entry to the one before and the one after it of its key.
        constexpr int none = -1, slots = 256;
        static_assert (slots >= 2 * (capacity + 1) && (slots & (slots - 1)) == 0);
        struct Slot
        {
            std::int16_t key = none, last = none;
        };
        std::array<Slot, slots> table {};
        std::array<std::int16_t, capacity + 1> previous {}, next {};
        const auto offsetOf = [&] (int i) { return i == count ? incoming.offset : at (i).offset; };
        for (int i = 0; i <= count; ++i)
        {
            previous[static_cast<std::size_t> (i)] = next[static_cast<std::size_t> (i)] = none;
            const int key = keyOf (i == count ? incoming : at (i));
            if (key < 0 || key >= keyCount)
                continue;
            int s = (key * 37) & (slots - 1);
            while (table[static_cast<std::size_t> (s)].key != none && table[static_cast<std::size_t> (s)].key != key)
                s = (s + 1) & (slots - 1);
            Slot& slot = table[static_cast<std::size_t> (s)];
            if (slot.key == key)
            {
                previous[static_cast<std::size_t> (i)] = slot.last;
                next[static_cast<std::size_t> (slot.last)] = static_cast<std::int16_t> (i);
            }
            slot.key = static_cast<std::int16_t> (key);
            slot.last = static_cast<std::int16_t> (i);
        }
        int victim = none;
        std::int64_t best = 0;
        for (int i = 0; i < count; ++i)
        {
            const int after = next[static_cast<std::size_t> (i)];
            if (after == none)
                continue;
            const int before = previous[static_cast<std::size_t> (i)];
            // The span the key's stream leaves open where the entry goes; the first of a key after all others.
            const std::int64_t span = before == none
                                          ? (std::int64_t { 1 } << 40) + std::int64_t { offsetOf (after) } - offsetOf (i)
                                          : std::int64_t { offsetOf (after) } - offsetOf (before);
            if (victim == none || span < best)
            {
                victim = i;
                best = span;
            }
        }
        return victim;
    }

    std::array<Event, capacity> events {};
    int head = 0;
    int count = 0;
};
