#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

// One item's data as read from the content: the bytes and their count. Blocks are 16-byte aligned.
class ContentBlock
{
public:
    // A zeroed block of `size` bytes, or null when out of memory.
    static std::unique_ptr<ContentBlock> make (std::size_t size)
    {
        auto block = std::unique_ptr<ContentBlock> (new (std::nothrow) ContentBlock());
        if (block == nullptr)
            return nullptr;
        block->bytes.reset (new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]());
        if (block->bytes == nullptr)
            return nullptr;
        block->count = size;
        return block;
    }

    std::uint8_t* data() noexcept { return bytes.get(); }
    const std::uint8_t* data() const noexcept { return bytes.get(); }
    std::size_t size() const noexcept { return count; }

    // Little-endian reads inside the block; false when the range does not fit.
    template <typename T>
    bool readAt (std::size_t offset, T& value) const noexcept
    {
        if (offset > count || count - offset < sizeof (T))
            return false;
        std::memcpy (&value, bytes.get() + offset, sizeof (T));
        return true;
    }

private:
    ContentBlock() = default;

    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t count = 0;
};

// The published data pointer of a loaded item: written by the loader (release), read by the audio
// thread (acquire); null while the item is not loaded.
using ContentHandle = std::atomic<ContentBlock*>;
