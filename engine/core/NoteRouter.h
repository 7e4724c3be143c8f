#pragma once

#include "engine/parts/MonoMode.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

// What the engine does with incoming MIDI before any part or voice is involved: it decodes a message
// (the offset prefix, status and length, which messages wait for their offset), keeps the held keys (in
// arrival order and ascending, with their ages, fine pitches and velocities), the keys the sustain pedal
// holds after they were lifted, and maps controllers to parameters.
//
// Threads: the held keys and decoding belong to the audio side; the controller map is written by
// whichever thread sets the program type and read by the audio side.
class NoteRouter
{
public:
    static constexpr int keyCount = 128;

    // A channel message, its data bytes masked.
    struct ChannelMessage
    {
        int status = 0;
        int kind = 0; // the status nibble: 0x80, 0x90, ... 0xE0
        int data1 = 0;
        int data2 = 0;
        int length = 0; // the bytes of the message: 2 or 3
    };

    NoteRouter();

    // --- Decoding ---------------------------------------------------------------------------------------

    // Takes off the offset prefix (0x70, then the offset in two 7-bit bytes) if the message has one.
    // False for a prefix with no message after it.
    static bool takeOffsetPrefix (const std::uint8_t*& bytes, int& length, int& offset) noexcept;
    // A whole channel message with a status byte (running status is not supported). Data bytes of outside
    // messages are 7-bit; the arpeggiator's own messages may name controllers 128-130 and carry a signed
    // fine-pitch byte.
    static bool decode (const std::uint8_t* bytes, int length, bool fromArpeggiator, ChannelMessage& message) noexcept;
    // True for the messages that wait in the timed-event ring for their offset (notes carry the offset into
    // the voice; the pedal and the all-notes controllers act at once).
    static bool waitsForOffset (const ChannelMessage& message) noexcept;

    // --- Held keys (audio side) -------------------------------------------------------------------------

    // A key struck at an offset into the block, with its fine pitch in cents and its velocity (1-127); a key
    // already held only restarts its age and takes the new velocity. A struck key is no longer one the
    // pedal holds.
    void press (int key, int offset, int fineCents, int velocity) noexcept;
    // A key lifted: true when it was held.
    bool lift (int key) noexcept;
    void clear() noexcept
    {
        held = 0;
        releasePedal();
    }
    void forgetFinePitches() noexcept { finePitch.fill (0); }
    // Adds the frames of a block to the ages of the keys held.
    void age (int frames) noexcept;

    int count() const noexcept { return held; }
    // The i-th held key in arrival order (0 <= i < count()).
    int keyAt (int i) const noexcept { return arrival[static_cast<std::size_t> (i)]; }
    // The i-th held key from the lowest, 1-based (1 <= i <= count()).
    int ascendingAt (int i) const noexcept { return ascending[static_cast<std::size_t> (i)]; }
    // Frames since a key started sounding.
    std::int32_t ageOf (int key) const noexcept { return ages[static_cast<std::size_t> (key)]; }
    // The fine pitch a key was struck with, in cents.
    int fineCentsOf (int key) const noexcept { return 100 * finePitch[static_cast<std::size_t> (key)]; }
    // The velocity a key was last struck with (held, held by the pedal or neither).
    int velocityOf (int key) const noexcept { return velocities[static_cast<std::size_t> (key & 0x7F)]; }

    // --- Keys the sustain pedal holds (audio side) --------------------------------------------------------

    // A key lifted while the pedal holds it.
    void holdByPedal (int key) noexcept { setPedalBit (key, true); }
    // The pedal went up: it holds no key any more.
    void releasePedal() noexcept { pedalKeys = {}; }
    bool anyHeldByPedal() const noexcept { return (pedalKeys[0] | pedalKeys[1]) != 0; }
    bool isHeldByPedal (int key) const noexcept
    {
        return key >= 0 && key < keyCount && ((pedalKeys[static_cast<std::size_t> (key >> 6)] >> (key & 63)) & 1u) != 0;
    }
    // Calls `visit (key)` for each key the pedal holds, lowest first.
    template <typename Visit>
    void forEachHeldByPedal (Visit&& visit) const
    {
        for (int word = 0; word < 2; ++word)
            for (std::uint64_t bits = pedalKeys[static_cast<std::size_t> (word)]; bits != 0; bits &= bits - 1)
                visit (64 * word + std::countr_zero (bits));
    }

    // True when a held key is at or above a note.
    bool anyAtOrAbove (int note) const noexcept;
    int countAtOrAbove (int note) const noexcept;

    // The key a mono part plays among those that weigh for it (a MonoMode): the highest, the first struck,
    // the last struck, else the lowest; -1 when none weighs.
    template <typename Weighs>
    int pickMonoKey (int mode, Weighs&& weighs) const
    {
        switch (static_cast<MonoMode> (mode))
        {
            case MonoMode::highestNote:
                for (int i = held; i >= 1; --i)
                    if (weighs (ascendingAt (i)))
                        return ascendingAt (i);
                return -1;
            case MonoMode::firstNote:
                for (int i = 0; i < held; ++i)
                    if (weighs (keyAt (i)))
                        return keyAt (i);
                return -1;
            case MonoMode::lastNote:
                for (int i = held - 1; i >= 0; --i)
                    if (weighs (keyAt (i)))
                        return keyAt (i);
                return -1;
            default: // the lowest
                for (int i = 1; i <= held; ++i)
                    if (weighs (ascendingAt (i)))
                        return ascendingAt (i);
                return -1;
        }
    }

    // --- Controller map ---------------------------------------------------------------------------------

    // The map of a controller layout (a ControllerLayout; the engine passes its program type): the base
    // entries and those of the layout.
    void resetControllerMap (int layout) noexcept;
    // The parameter a controller sets, as part x 256 + id; -1 for none or outside 0-127.
    int controllerEntry (int controller) const noexcept
    {
        return controller >= 0 && controller < keyCount
                   ? controllerMap[static_cast<std::size_t> (controller)].load (std::memory_order_relaxed)
                   : -1;
    }

private:
    int held = 0;
    std::array<std::uint8_t, keyCount> arrival {};
    std::array<std::int32_t, keyCount> ages {}; // samples since the note started sounding
    std::array<std::uint8_t, keyCount + 1> ascending {}; // byte 0 unused, keys from byte 1 on
    std::array<std::int8_t, keyCount> finePitch {};
    std::array<std::uint8_t, keyCount> velocities {};
    std::array<std::uint64_t, 2> pedalKeys {}; // one bit per key the pedal holds

    void setPedalBit (int key, bool on) noexcept
    {
        if (key < 0 || key >= keyCount)
            return;
        const std::uint64_t bit = std::uint64_t { 1 } << (key & 63);
        auto& word = pedalKeys[static_cast<std::size_t> (key >> 6)];
        word = on ? (word | bit) : (word & ~bit);
    }

    std::array<std::atomic<std::int16_t>, keyCount> controllerMap {};
};
