#pragma once

#include <atomic>
#include <cstdint>

// One bit per part, published by the part's own writers and read by the audio thread in one load.
class PartBitWord
{
public:
    static constexpr int partLimit = 64;

    // Makes `part`'s bit what `current()` reads. It reads again after writing and writes again while the
    // two differ, so that two threads publishing the same part at once leave the bit of the final state.
    template <typename Read>
    void publish (int part, Read&& current) noexcept
    {
        if (part < 0 || part >= partLimit)
            return;
        bool value = current();
        for (;;)
        {
            write (part, value);
            const bool again = current();
            if (again == value)
                return;
            value = again;
        }
    }

    std::uint64_t load() const noexcept { return bits.load (std::memory_order_acquire); }

    static bool holds (std::uint64_t mask, int part) noexcept
    {
        return part >= 0 && part < partLimit && ((mask >> part) & 1u) != 0;
    }

private:
    void write (int part, bool value) noexcept
    {
        const std::uint64_t bit = std::uint64_t { 1 } << part;
        if (value)
            bits.fetch_or (bit);
        else
            bits.fetch_and (~bit);
    }

    std::atomic<std::uint64_t> bits { 0 };
};

// What the render's walk needs to know of each part, in one cache line instead of one per part: which
// parts are Effect parts, which hold an insert effect, and which send their output on (output mode not 0).
// An Effect part with neither does nothing in the walk but add the denormal guard to the mix.
struct EffectPartMask
{
    static constexpr int partLimit = PartBitWord::partLimit;

    PartBitWord effectKind, holdsEffect, sendsOutput;

    // Moves after every change an Effect part publishes of what the walk reads of it (its kind, effect,
    // mute, output mode, level, pan and sends), once the change is in place: the audio side keeps its own
    // copy of those settings and reads them again when this moves. The change of an effect moves it before
    // the replaced effect is retired, so a block that begins after the retirement sees it move.
    void noteWalkChange() noexcept { walkVersion.fetch_add (1, std::memory_order_seq_cst); }
    std::uint32_t currentWalkVersion() const noexcept { return walkVersion.load (std::memory_order_seq_cst); }

private:
    std::atomic<std::uint32_t> walkVersion { 0 };
};
