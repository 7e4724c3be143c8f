#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// Parameter writes that reached the engine on the audio thread but change engine structure (they may
// create effects, load or release content, or extract records), so they must be applied by the engine's
// one structure writer off the audio thread, and quick-edit control moves the audio side could not apply
// at once. The audio thread records the newest value per (part, id); the writer collects and applies them
// in part and id order, and the audio side takes the control moves itself at its next block start.
// Nothing is ever dropped: a second write to the same parameter before it was applied replaces the first.
// Lock-free, no allocation.
class PendingParameterWrites
{
public:
    static constexpr int partSlots = 66; // part 0 (global), parts 1-64 and the quick-edit controls
    static constexpr int controlSlot = 65; // controls: id = control id - 256
    static constexpr int idSlots = 256;

    // Any thread (the audio thread in practice).
    void record (int part, int id, float value) noexcept;

    // Any thread: a value applied directly supersedes one of the same parameter still waiting here, which
    // must not be applied after it. Cheap when nothing waits for that parameter.
    void discard (int part, int id) noexcept;

    bool hasAny() const noexcept { return pending.load (std::memory_order_acquire) != 0; }

    // Writer: calls apply (part, id, value) for every recorded write, in part and id order.
    template <typename Apply>
    void drain (Apply&& apply)
    {
        if (pending.exchange (0, std::memory_order_acq_rel) == 0)
            return;
        for (int part = 0; part < partSlots; ++part)
            for (int word = 0; word < wordsPerPart; ++word)
            {
                auto bits = dirty[static_cast<std::size_t> (part * wordsPerPart + word)].exchange (
                    0, std::memory_order_acquire);
                while (bits != 0)
                {
                    const int bit = __builtin_ctzll (bits);
                    bits &= bits - 1;
                    const int id = word * 64 + bit;
                    apply (part, id,
                           values[static_cast<std::size_t> (part * idSlots + id)].load (std::memory_order_relaxed));
                }
            }
    }

    // Any one writer of that part's slot (the audio side drains the controls): calls apply (id, value) for
    // every write recorded for `part`, in id order. Reads one word when nothing waits anywhere (the usual
    // case): every record marks its bit before it sets `pending`, which only drain clears, and drain takes
    // every bit marked before that, so a bit seen as missing here is only one whose record has not yet
    // set `pending`, and the next call takes it.
    template <typename Apply>
    void drainPart (int part, Apply&& apply)
    {
        if (part < 0 || part >= partSlots || ! hasAny())
            return;
        for (int word = 0; word < wordsPerPart; ++word)
        {
            auto& cell = dirty[static_cast<std::size_t> (part * wordsPerPart + word)];
            if (cell.load (std::memory_order_relaxed) == 0)
                continue;
            auto bits = cell.exchange (0, std::memory_order_acquire);
            while (bits != 0)
            {
                const int bit = __builtin_ctzll (bits);
                bits &= bits - 1;
                const int id = word * 64 + bit;
                apply (id, values[static_cast<std::size_t> (part * idSlots + id)].load (std::memory_order_relaxed));
            }
        }
    }

private:
    static constexpr int wordsPerPart = idSlots / 64;

    std::array<std::atomic<float>, partSlots * idSlots> values {};
    std::array<std::atomic<std::uint64_t>, partSlots * wordsPerPart> dirty {};
    std::atomic<int> pending { 0 };
};
