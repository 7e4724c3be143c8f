/*
 * Keeps a patch's texts in fixed char arrays and hands out pointers into them. Both setPatchText
 * overloads end in the bounded one, which asks slotBuffer for the array and its size and then
 * replaces the whole content; a slot that names nothing is dropped. The readers check their index
 * and fall back to a constant string, so a wrong number still yields a terminated text. The
 * pointers refer to this object's own storage, so a later write changes the text behind them.
 */
#include "engine/controls/PatchTexts.h"

#include <algorithm>
#include <cstring>

void PatchTexts::clear() noexcept
{
    name.fill (0);
    text0.fill (0);
    text1.fill (0);
    text2.fill (0);
    text3.fill (0);
    for (auto& l : labels)
        l.fill (0);
    for (auto& p : partNames)
        p.fill (0);
}

char* PatchTexts::slotBuffer (int slot, std::size_t& capacity) noexcept
{
    auto use = [&capacity] (auto& field)
    {
        capacity = field.size();
        return field.data();
    };

    using S = PatchTextSlot;
    switch (static_cast<S> (slot))
    {
        case S::name: return use (name);
        case S::text0: return use (text0);
        case S::text1: return use (text1);
        case S::text2: return use (text2);
        case S::text3: return use (text3);
        default: break;
    }
    // Slots are consecutive, so subtracting the first gives the index: slot -6 is labels[0], slot
    // -1 is labels[5].
    if (slot >= toInt (S::firstLabel) && slot <= toInt (S::lastLabel))
        return use (labels[static_cast<std::size_t> (slot - toInt (S::firstLabel))]);
    if (slot >= toInt (S::firstPart) && slot <= toInt (S::lastPart))
        return use (partNames[static_cast<std::size_t> (slot - toInt (S::firstPart))]);
    return nullptr;
}

void PatchTexts::setPatchText (int slot, const char* text) noexcept
{
    // -1 converts to the largest size_t, which leaves the slot's own size as the only bound.
    setPatchText (slot, text, static_cast<std::size_t> (-1));
}

void PatchTexts::setPatchText (int slot, const char* text, std::size_t maxLength) noexcept
{
    std::size_t capacity = 0;
    char* buffer = slotBuffer (slot, capacity);
    if (buffer == nullptr)
        return;

    // Never read past what the slot can hold, nor past the caller's bound.
    const std::size_t limit = std::min (capacity - 1, maxLength);
    // The limit keeps one byte for the terminator: a 40-character name is cut to 31 in its 32
    // bytes.
    const std::size_t length = text == nullptr ? 0 : strnlen (text, limit);
    // Clearing the whole array terminates the text and removes the tail of a longer earlier one.
    // It happens before the copy, so text must not point into the same slot.
    std::memset (buffer, 0, capacity);
    if (length > 0)
        std::memcpy (buffer, text, length);
}

const char* PatchTexts::patchText (int index) const noexcept
{
    const std::array<const char*, textCount> texts { text0.data(), text1.data(), text2.data(), text3.data() };
    return index >= 0 && index < textCount ? texts[static_cast<std::size_t> (index)] : "";
}

const char* PatchTexts::label (int slot) const noexcept
{
    return slot >= 1 && slot <= assignable::count ? labels[static_cast<std::size_t> (slot - 1)].data() : "";
}

const char* PatchTexts::assignableName (int globalId) const noexcept
{
    const int slot = assignable::slotOf (globalId);
    return slot > 0 ? label (slot) : "error";
}

const char* PatchTexts::partName (int part) const noexcept
{
    return part >= 1 && part <= partCount ? partNames[static_cast<std::size_t> (part - 1)].data() : "";
}
