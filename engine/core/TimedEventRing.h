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
    std::array<Event, capacity> events {};
    int head = 0;
    int count = 0;
};
