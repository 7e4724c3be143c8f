/*
 * One allocation is cut into equal stereo buses, and every prepare call silences them and clears
 * their flags, even when the size stays the same.
 */
#include "engine/MixBuses.h"

#include <algorithm>

void MixBuses::prepare (int maxBlockSize)
{
    maxBlockSize = std::max (maxBlockSize, 1);
    if (2 * maxBlockSize != storedBusSize)
    {
        block = vantor::platform::UnforkedVector<float> (static_cast<std::size_t> (maxBlockSize) * 2 * busCount);
        // With 512 frames, bus 3 starts at float 3 * 2 * 512 = 3072.
        for (int k = 0; k < busCount; ++k)
            buses[k] = block.data() + static_cast<std::size_t> (k) * 2 * static_cast<std::size_t> (maxBlockSize);
        storedBusSize = 2 * maxBlockSize;
    }
    std::fill (block.data(), block.data() + static_cast<std::size_t> (storedBusSize) * busCount, 0.0f);
    std::fill (std::begin (written), std::end (written), std::uint8_t { 0 });
}
