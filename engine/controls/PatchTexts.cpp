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

    switch (slot)
    {
        case 0: return use (name);
        case -9: return use (text0);
        case -10: return use (text1);
        case -7: return use (text2);
        case -8: return use (text3);
        default: break;
    }
    if (slot >= -6 && slot <= -1)
        return use (labels[static_cast<std::size_t> (slot + 6)]);
    if (slot >= 1 && slot <= partCount)
        return use (partNames[static_cast<std::size_t> (slot - 1)]);
    return nullptr;
}

void PatchTexts::setPatchText (int slot, const char* text) noexcept
{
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
    const std::size_t length = text == nullptr ? 0 : strnlen (text, limit);
    std::memset (buffer, 0, capacity);
    if (length > 0)
        std::memcpy (buffer, text, length);
}

const char* PatchTexts::patchText (int index) const noexcept
{
    switch (index)
    {
        case 0: return text0.data();
        case 1: return text1.data();
        case 2: return text2.data();
        case 3: return text3.data();
        default: return "";
    }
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
