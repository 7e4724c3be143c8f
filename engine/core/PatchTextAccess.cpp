/*
 * Runs the store's text calls while holding the structure lock, so a copy to or from the caller's
 * buffer can't interleave with a patch load that replaces the texts.
 */
#include "engine/core/PatchTextAccess.h"

#include "dsp/common/TextBuffer.h"
#include "engine/controls/PatchTexts.h"

void PatchTextAccess::set (int index, const char* text)
{
    std::lock_guard<std::recursive_mutex> held (lock);
    store.set (index, text);
}

void PatchTextAccess::get (int index, char* out, std::size_t capacity) const
{
    std::lock_guard<std::recursive_mutex> held (lock);
    store.get (index, out, capacity);
}

void PatchTextAccess::assignableName (int globalId, char* out, std::size_t capacity) const
{
    const int slot = assignable::slotOf (globalId);
    // Slot 0 must not reach the store, which subtracts 1 and would index before its labels.
    if (slot == 0)
    {
        copyText (out, capacity, "error");
        return;
    }
    std::lock_guard<std::recursive_mutex> held (lock);
    store.label (slot, out, capacity);
}
