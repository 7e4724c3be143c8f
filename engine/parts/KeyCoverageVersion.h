#pragma once

#include <atomic>
#include <cstdint>

// The notes (0-127) a part plays, one bit each.
struct CoveredNotes
{
    std::uint64_t low = 0, high = 0;

    bool holds (int note) const noexcept
    {
        return note >= 0 && note < 128 && (((note < 64 ? low : high) >> (note & 63)) & 1u) != 0;
    }
    friend bool operator== (const CoveredNotes&, const CoveredNotes&) = default;
};

// Moves after any part changed which keys it plays or at which octave (its mute, its kind, its key range
// after the knobs, its octave), once the change is in place. The audio side reads this one word at the
// start of each section and looks at the parts only when it moved.
class KeyCoverageVersion
{
public:
    void noteChange() noexcept { version.fetch_add (1, std::memory_order_release); }
    std::uint32_t current() const noexcept { return version.load (std::memory_order_acquire); }

private:
    std::atomic<std::uint32_t> version { 0 };
};
