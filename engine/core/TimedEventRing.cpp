#include "engine/core/TimedEventRing.h"

#include <algorithm>

bool TimedEventRing::push (std::int32_t offset, const std::uint8_t* bytes, int length) noexcept
{
    if (count >= capacity || bytes == nullptr || length <= 0)
        return false;
    Event& e = events[static_cast<std::size_t> ((head + count) % capacity)];
    e.offset = offset;
    e.length = static_cast<std::uint8_t> (std::min (length, 4));
    for (int i = 0; i < 4; ++i)
        e.bytes[i] = i < e.length ? bytes[i] : std::uint8_t { 0 };
    ++count;
    return true;
}

void TimedEventRing::pop() noexcept
{
    if (count == 0)
        return;
    head = (head + 1) % capacity;
    --count;
}

void TimedEventRing::rebase (std::int32_t blockLength) noexcept
{
    for (int i = 0; i < count; ++i)
        events[static_cast<std::size_t> ((head + i) % capacity)].offset -= blockLength;
}
