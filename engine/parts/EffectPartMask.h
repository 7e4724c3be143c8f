#pragma once

#include <atomic>
#include <cstdint>

// One bit per part, set while the part's kind is Effect: the render's walk reads this one word instead of
// each part's kind. Parts publish their own bit when their kind changes (any thread, read-modify-write so
// that parts changing at once keep each other's bits); the audio thread loads the word once per sub-block
// and still checks the kind of the parts whose bit is set.
class EffectPartMask
{
public:
    static constexpr int partLimit = 64;

    // Every part starts as an Effect part (kind 0).
    EffectPartMask() noexcept = default;

    void mark (int part, bool isEffect) noexcept
    {
        if (part < 0 || part >= partLimit)
            return;
        const std::uint64_t bit = std::uint64_t { 1 } << part;
        if (isEffect)
            bits.fetch_or (bit, std::memory_order_release);
        else
            bits.fetch_and (~bit, std::memory_order_release);
    }

    std::uint64_t load() const noexcept { return bits.load (std::memory_order_acquire); }

    static bool holds (std::uint64_t mask, int part) noexcept
    {
        return part >= 0 && part < partLimit && ((mask >> part) & 1u) != 0;
    }

private:
    std::atomic<std::uint64_t> bits { ~std::uint64_t { 0 } };
};
