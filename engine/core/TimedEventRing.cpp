#include "engine/core/TimedEventRing.h"

#include <algorithm>

bool TimedEventRing::push (std::int32_t offset, const std::uint8_t* bytes, int length) noexcept
{
    if (count >= capacity || bytes == nullptr || length <= 0)
        return false;
    // A controller or a bend comes in every block a player plays: the slot's index and bytes without a
    // division or a loop (head and count stay below the capacity).
    const int at = head + count;
    Event& e = events[static_cast<std::size_t> (at < capacity ? at : at - capacity)];
    e.offset = offset;
    e.length = static_cast<std::uint8_t> (std::min (length, 4));
    e.bytes[0] = bytes[0];
    e.bytes[1] = length > 1 ? bytes[1] : std::uint8_t { 0 };
    e.bytes[2] = length > 2 ? bytes[2] : std::uint8_t { 0 };
    e.bytes[3] = length > 3 ? bytes[3] : std::uint8_t { 0 };
    ++count;
    return true;
}

TimedEventRing::Event TimedEventRing::makeEvent (std::int32_t offset, const std::uint8_t* bytes, int length) noexcept
{
    Event e;
    e.offset = offset;
    e.length = static_cast<std::uint8_t> (std::min (length, 4));
    for (int i = 0; i < e.length; ++i)
        e.bytes[i] = bytes[i];
    return e;
}

void TimedEventRing::removeAt (int index) noexcept
{
    if (index < 0 || index >= count)
        return;
    for (int i = index; i + 1 < count; ++i)
        at (i) = at (i + 1);
    --count;
}

void TimedEventRing::pop() noexcept
{
    if (count == 0)
        return;
    head = head + 1 < capacity ? head + 1 : 0;
    --count;
}

void TimedEventRing::rebase (std::int32_t blockLength) noexcept
{
    for (int i = 0; i < count; ++i)
        events[static_cast<std::size_t> ((head + i) % capacity)].offset -= blockLength;
}
