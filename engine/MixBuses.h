#pragma once

#include "platform/UnforkedPages.h"

#include <cstdint>

// The engine's ten stereo mix buses: bus k holds interleaved left/right frames starting at frame
// k x maximum block size, with one written flag per bus.
class MixBuses
{
public:
    static constexpr int busCount = 10;

    // Sizes the buses for the largest block (reallocating only when it changed) and clears them.
    void prepare (int maxBlockSize);

    float* bus (int index) noexcept { return index >= 0 && index < busCount ? buses[index] : nullptr; }
    std::uint8_t* writtenFlags() noexcept { return written; }
    // Floats per bus: two per frame of the largest block.
    int busSize() const noexcept { return storedBusSize; }

private:
    vantor::platform::UnforkedVector<float> block; // written every block: a fork leaves it out
    float* buses[busCount] = {};
    std::uint8_t written[busCount] = {};
    int storedBusSize = 0;
};
