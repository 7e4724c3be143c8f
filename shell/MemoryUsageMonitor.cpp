/*
 * Keeps a shared atomic total in step with the amounts its tokens hold.
 */
#include "shell/MemoryUsageMonitor.h"

MemoryUsageToken::MemoryUsageToken (std::atomic<std::int64_t>& c, std::uint64_t a) noexcept : counter (&c), amount (a)
{
    counter->fetch_add ((std::int64_t) amount);
}

MemoryUsageToken::~MemoryUsageToken()
{
    counter->fetch_sub ((std::int64_t) amount);
}

void MemoryUsageToken::update (std::uint64_t newAmount) noexcept
{
    // The signed difference lets a token shrink: from 100 to 40 adds -60.
    counter->fetch_add ((std::int64_t) newAmount - (std::int64_t) amount);
    amount = newAmount;
}

MemoryUsageMonitor& sharedMemoryUsageMonitor()
{
    static NullMemoryUsageMonitor monitor;
    return monitor;
}
