#pragma once

#include "platform/ZeroedPages.h"

#include <algorithm>
#include <cstddef>
#include <memory>

// A buffer of samples that starts silent and takes memory only as far as it has been written: the system
// maps its pages on first touch, and clearing zeroes the part written so far instead of the whole buffer. A
// long delay line stays small until its writer has gone round once. The writer reports how far it has
// written after each block.
class OnDemandSilentBuffer
{
public:
    // Makes the buffer hold `count` silent samples: mapped anew when the size changes (not on the audio
    // thread), cleared otherwise.
    void makeSilent (std::size_t count)
    {
        if (count != size)
        {
            pages.reset();
            size = 0;
            written = 0;
            if (count > 0)
                pages = std::make_unique<ZeroedPages<float>> (count);
            size = count;
            return;
        }
        clear();
    }

    bool empty() const noexcept { return size == 0; }
    float* data() noexcept { return pages != nullptr ? &(*pages)[0] : nullptr; }

    // The samples below `end` may have been written.
    void markWrittenBelow (std::size_t end) noexcept { written = std::max (written, std::min (end, size)); }
    // The part that may have been written, and so takes memory.
    std::size_t writtenSize() const noexcept { return written; }

    // Silences the samples written so far; those never written are silent already.
    void clear() noexcept
    {
        if (written > 0)
            std::fill (data(), data() + written, 0.0f);
    }

private:
    std::unique_ptr<ZeroedPages<float>> pages;
    std::size_t size = 0;
    std::size_t written = 0;
};
