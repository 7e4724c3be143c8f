#include "platform/AddressWait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace vantor::platform
{
namespace
{
static_assert (sizeof (std::atomic<std::uint32_t>) == sizeof (std::uint32_t)
               && std::atomic<std::uint32_t>::is_always_lock_free);

// The kernel's word behind an atomic (the atomic is the word itself).
std::uint32_t* kernelWord (const std::atomic<std::uint32_t>& word) noexcept
{
    return const_cast<std::uint32_t*> (reinterpret_cast<const std::uint32_t*> (&word));
}
} // namespace

bool waitWhileEqual (const std::atomic<std::uint32_t>& word, std::uint32_t value, std::chrono::nanoseconds limit) noexcept
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    while (word.load (std::memory_order_acquire) == value)
    {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds> (left).count();
        timespec timeout {};
        timeout.tv_sec = static_cast<time_t> (nanoseconds / 1'000'000'000);
        timeout.tv_nsec = static_cast<long> (nanoseconds % 1'000'000'000);
        // Returns at a wake, a signal, the time-out or at once when the word no longer holds `value`: the loop
        // looks again in every case.
        syscall (SYS_futex, kernelWord (word), FUTEX_WAIT_PRIVATE, value, &timeout, nullptr, 0);
    }
    return true;
}

void wakeWaiters (std::atomic<std::uint32_t>& word) noexcept
{
    syscall (SYS_futex, kernelWord (word), FUTEX_WAKE_PRIVATE, 0x7fffffff, nullptr, nullptr, 0);
}
} // namespace vantor::platform
