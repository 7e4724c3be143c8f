/*
 * Finds rows by control id and passes moves and text requests on to them. Each lookup goes through
 * one range check against the current row count.
 */
#include "engine/controls/ControlTable.h"

#include "dsp/common/TextBuffer.h"

#include <algorithm>

void ControlTable::clear() noexcept
{
    count.store (0, std::memory_order_relaxed);
    for (auto& r : rows)
        r.clear();
}

MorrowControl* ControlTable::rowInTable (int id) noexcept
{
    // Compared before subtracting, so that no id overflows.
    if (id < firstId || id >= firstId + std::min (rowCount(), maxRows))
        return nullptr;
    return &rows[static_cast<std::size_t> (id - firstId)];
}

const MorrowControl* ControlTable::row (int id) const noexcept
{
    // The cast only lets both versions share one lookup, which changes nothing; the result is
    // const again.
    return const_cast<ControlTable*> (this)->rowInTable (id);
}

bool ControlTable::setControl (int id, float value, ControlWrites& writes)
{
    MorrowControl* r = rowInTable (id);
    // A row within the count can still be unbuilt, for example when the row set skips its id.
    if (r == nullptr || ! r->isInUse())
        return false;
    r->apply (value, writes);
    return true;
}

void ControlTable::getControlText (int id, char* buffer, std::size_t capacity, float value,
                                   const ControlEngine& engine) const
{
    if (const MorrowControl* r = row (id))
        r->getText (buffer, capacity, value, engine);
    else
        copyText (buffer, capacity, "-");
}
