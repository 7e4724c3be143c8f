/*
 * Keeps the closed bit and the count of calls inside in one atomic word, so entering and checking
 * for closure are a single step.
 */
#include "plugin/Vst2ProcessGate.h"

namespace vantor
{
namespace
{
constexpr unsigned closedBit = 1;
constexpr unsigned oneCall = 2;
} // namespace

bool Vst2ProcessGate::tryEnter() noexcept
{
    if ((state.fetch_add (oneCall, std::memory_order_acquire) & closedBit) == 0)
        return true;

    leave();
    return false;
}

void Vst2ProcessGate::leave() noexcept
{
    // The last call inside leaves a waiting suspend or resume the gate to itself.
    if (state.fetch_sub (oneCall, std::memory_order_release) == (closedBit | oneCall))
        state.notify_all();
}

void Vst2ProcessGate::close()
{
    closing.lock();
    auto seen = state.fetch_or (closedBit, std::memory_order_acquire) | closedBit;
    // Two calls inside read as 5, then 3, then 1, which ends the wait.
    while (seen != closedBit)
    {
        state.wait (seen, std::memory_order_acquire);
        seen = state.load (std::memory_order_acquire);
    }
}

void Vst2ProcessGate::open() noexcept
{
    // Cleared before unlocking, or it could wipe the bit of the next close.
    state.fetch_and (~closedBit, std::memory_order_release);
    closing.unlock();
}
} // namespace vantor
