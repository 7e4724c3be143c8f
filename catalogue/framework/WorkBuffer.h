#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Halden::T4M
{
// An owned block of floats that a node sizes in prepare and uses in process.
class WorkBuffer
{
public:
    // With n = size + extra: a new, zeroed block when n > 0 differs from the current length; otherwise the
    // current n floats are zeroed when clear is set.
    void resize (int32_t newSize, int32_t newExtra, bool clear)
    {
        const int32_t n = newSize + newExtra;
        if (n > 0 && n != size + extra)
        {
            data = std::make_unique<float[]> ((size_t) n); // value-initialised: zeros
            size = newSize;
            extra = newExtra;
        }
        else if (clear && n > 0)
        {
            std::fill_n (data.get(), n, 0.0f);
        }
    }

    float* get() const noexcept { return data.get(); }
    int32_t length() const noexcept { return data != nullptr ? size + extra : 0; }

private:
    std::unique_ptr<float[]> data;
    int32_t size = 0;
    int32_t extra = 0;
};
} // namespace Halden::T4M
