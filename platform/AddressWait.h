#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// Wait-on-address with a time limit (std::atomic::wait has none): a thread sleeps until another changes a
// word and wakes it, or the limit passes. Waking takes no lock and never blocks, so a real-time thread may
// wake a waiter.
namespace vantor::platform
{
// Sleeps while `word` holds `value`, for at most `limit`. Returns whether the word then holds another value
// (false: the limit passed first).
bool waitWhileEqual (const std::atomic<std::uint32_t>& word, std::uint32_t value, std::chrono::nanoseconds limit) noexcept;

// Wakes every thread waiting on `word` (call after changing it).
void wakeWaiters (std::atomic<std::uint32_t>& word) noexcept;
} // namespace vantor::platform
