/*
 * Default positional read: one lock spans seek and read, so concurrent readAt calls cannot
 * interleave.
 */
#include "engine/MorrowFile.h"

std::size_t MorrowFile::readAt (std::int64_t position, void* buffer, std::size_t count)
{
    const std::lock_guard<std::mutex> lock (seekAndRead);
    if (! seek (position))
        return 0;
    return read (buffer, count);
}
