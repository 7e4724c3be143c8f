#pragma once

#include "engine/GlobalParameterId.h"

#include <array>
#include <cstddef>

// The six assignable global parameters (knobs 1 to 6 of a patch) and their label slots.
namespace assignable
{
constexpr int count = 6;
constexpr std::array<int, count> globalIds {
    toInt (GlobalParameterId::assignable1), toInt (GlobalParameterId::assignable2),
    toInt (GlobalParameterId::assignable3), toInt (GlobalParameterId::assignable4),
    toInt (GlobalParameterId::assignable5), toInt (GlobalParameterId::assignable6),
};

// Slot 1 to 6 of an assignable global id, 0 for any other id.
constexpr int slotOf (int globalId) noexcept
{
    for (int i = 0; i < count; ++i)
        if (globalIds[static_cast<std::size_t> (i)] == globalId)
            return i + 1;
    return 0;
}

// The global id of slot 1 to 6, -1 for any other slot.
constexpr int globalIdOf (int slot) noexcept
{
    return slot >= 1 && slot <= count ? globalIds[static_cast<std::size_t> (slot - 1)] : -1;
}
} // namespace assignable

// The slot numbers that name the texts of a patch (setPatchText). Other slots are ignored.
enum class PatchTextSlot : int
{
    text1 = -10, // the text from patch image offset 128
    text0 = -9, // offset 64
    text3 = -8, // offset 384
    text2 = -7, // offset 256
    firstLabel = -6, // labels 1 to 6 are slots -6 to -1
    lastLabel = -1,
    name = 0,
    firstPart = 1, // the names of parts 1 to 64 are slots 1 to 64
    lastPart = 64,
};

constexpr int toInt (PatchTextSlot slot) noexcept
{
    return static_cast<int> (slot);
}

// The texts a patch brings besides its parameters: its name, four free texts, the labels of the six
// assignable globals and the names of the 64 parts. Written while a patch loads, read by the control
// table's label rows and by the engine's parameter texts.
class PatchTexts
{
public:
    static constexpr std::size_t nameCapacity = 32;
    static constexpr std::size_t labelCapacity = 16;
    static constexpr std::size_t partNameCapacity = 32;
    static constexpr int partCount = 64;
    static constexpr int textCount = 4;
    static_assert (toInt (PatchTextSlot::lastLabel) - toInt (PatchTextSlot::firstLabel) + 1 == assignable::count);
    static_assert (toInt (PatchTextSlot::lastPart) == partCount);

    PatchTexts() noexcept { clear(); }

    void clear() noexcept;

    // Copies a NUL-terminated text, cut to the slot's size. A null text clears the slot.
    void setPatchText (int slot, const char* text) noexcept;
    // As above, but reads at most maxLength characters of text (a field of a patch image need not be
    // terminated).
    void setPatchText (int slot, const char* text, std::size_t maxLength) noexcept;

    const char* patchName() const noexcept { return name.data(); }
    // Text 0 to 3 (image offsets 64, 128, 256, 384); "" for any other index.
    const char* patchText (int index) const noexcept;
    // Label 1 to 6; "" for any other slot.
    const char* label (int slot) const noexcept;
    // The label of an assignable global id, "error" for any other id.
    const char* assignableName (int globalId) const noexcept;
    // Part 1 to 64; "" for any other part.
    const char* partName (int part) const noexcept;

private:
    // The slot's buffer and its size, or null for a slot that names nothing.
    char* slotBuffer (int slot, std::size_t& capacity) noexcept;

    std::array<char, nameCapacity> name {};
    std::array<char, 64> text0 {};
    std::array<char, 128> text1 {};
    std::array<char, 128> text2 {};
    std::array<char, 64> text3 {};
    std::array<std::array<char, labelCapacity>, assignable::count> labels {};
    std::array<std::array<char, partNameCapacity>, partCount> partNames {};
};
