#pragma once

#include "runtime/MillisecondClock.h"

#include <atomic>
#include <cstdint>

namespace vantor::test
{
// A millisecond counter that only moves when a test moves it.
class ManualClock final : public MillisecondClock
{
public:
    explicit ManualClock (std::uint32_t start = 0) : time (start) {}
    std::uint32_t now() const noexcept override { return time.load(); }
    void set (std::uint32_t ms) noexcept { time.store (ms); }
    void advance (std::uint32_t ms) noexcept { time.fetch_add (ms); }

private:
    std::atomic<std::uint32_t> time;
};
} // namespace vantor::test
