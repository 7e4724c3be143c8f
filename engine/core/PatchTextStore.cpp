/*
 * Keeps the loaded patch's texts in fixed-width arrays and picks the array from the range the
 * index falls in. A patch load fills them from the image, and a text may use its full width with
 * no terminator, so reads go through a longer, zeroed local buffer before the bounded copy to the
 * caller. No lock is taken here: callers hold it, and only the user value is atomic.
 */
#include "engine/core/PatchTextStore.h"

#include "dsp/common/TextBuffer.h"
#include "engine/controls/PatchTexts.h"
#include "engine/core/MorrowPatchImage.h"

#include <algorithm>
#include <cstring>

namespace
{
// The free text (0-3) of a text slot, text1 (-10) to text2 (-7).
int textOfSlot (int slot) noexcept
{
    // Slots -10, -9, -8, -7 map to texts 1, 0, 3, 2, so the order is swapped within each pair:
    // slot -9 has offset 1 and gives texts[0].
    static constexpr int textOfIndex[4] = { 1, 0, 3, 2 }; // indexed by slot - text1
    return textOfIndex[slot - toInt (PatchTextSlot::text1)];
}
} // namespace

void PatchTextStore::set (int index, const char* text)
{
    if (text == nullptr)
        text = "";
    using S = PatchTextSlot;
    if (index == toInt (S::name))
        copyText (patchName, sizeof (patchName), text);
    else if (index >= toInt (S::text1) && index <= toInt (S::text2))
        copyText (texts[textOfSlot (index)], sizeof (texts[0]), text);
    else if (index >= toInt (S::firstLabel) && index <= toInt (S::lastLabel))
        copyText (labels[index - toInt (S::firstLabel)], labelSize, text);
    else if (index >= toInt (S::firstPart) && index <= partCount)
        copyText (partNames[index - toInt (S::firstPart)], partNameSize, text);
}

void PatchTextStore::get (int index, char* out, std::size_t capacity) const
{
    // Fields may fill their width without a terminator: copy at most the width.
    auto copyField = [out, capacity] (const char* field, std::size_t width)
    {
        // One byte longer than the widest field, 128, so the zeroed last byte ends a text that
        // fills its width.
        char text[129] = {};
        std::memcpy (text, field, std::min<std::size_t> (width, 128));
        copyText (out, capacity, text);
    };
    using S = PatchTextSlot;
    if (index == toInt (S::name))
        copyField (patchName, sizeof (patchName));
    else if (index >= toInt (S::text1) && index <= toInt (S::text2))
        copyField (texts[textOfSlot (index)], sizeof (texts[0]));
    else if (index >= toInt (S::firstLabel) && index <= toInt (S::lastLabel))
        copyField (labels[index - toInt (S::firstLabel)], labelSize);
    else if (index >= toInt (S::firstPart) && index <= partCount)
        copyField (partNames[index - toInt (S::firstPart)], partNameSize);
    else
        copyText (out, capacity, "");
}

void PatchTextStore::label (int slot, char* out, std::size_t capacity) const
{
    // The slot is 1-based and unchecked, so callers must pass 1 to 6. The extra zero byte ends a
    // label of 16 characters.
    char text[labelSize + 1] = {};
    std::copy (labels[slot - 1], labels[slot - 1] + labelSize, text);
    copyText (out, capacity, text);
}

void PatchTextStore::takeImageTexts (const MorrowPatchImage& image)
{
    user.store (image.userValue(), std::memory_order_relaxed);
    image.name (patchName, sizeof (patchName));
    static constexpr int textOrder[4] = { 1, 2, 3, 4 };
    for (int k : textOrder)
        image.text (k, texts[k - 1], sizeof (texts[k - 1]));
    for (int slot = 1; slot <= 6; ++slot)
        image.label (slot, labels[slot - 1], sizeof (labels[slot - 1]));
}

void PatchTextStore::takePartName (const MorrowPatchImage& image, int record, int part)
{
    // Record and part can differ in the special layouts, so the name is read by record but stored
    // under the 1-based part.
    image.partName (record, partNames[part - 1], partNameSize);
}

void PatchTextStore::clearForEmptyPatch()
{
    copyText (patchName, sizeof (patchName), "");
    for (auto& text : texts)
        copyText (text, sizeof (text), "");
    for (auto& label : labels)
        copyText (label, sizeof (label), "");
    user.store (0, std::memory_order_relaxed);
}
