#include "dsp/common/Random.h"

#include <random>

namespace
{
struct ThreadGenerator
{
    std::uint32_t state = 1;
    bool seeded = false;
};

thread_local ThreadGenerator generator;

void seedFromDevice()
{
    try
    {
        std::random_device device;
        seedRandom (static_cast<std::uint32_t> (device()));
    }
    catch (...)
    {
        // The device failed: stay unseeded and try again on the next call.
    }
}
} // namespace

void seedRandom (std::uint32_t seed)
{
    generator.state = (seed & 0x7FFFFFu) | 1u;
    generator.seeded = true;
}

float nextRandom()
{
    if (! generator.seeded)
        seedFromDevice();

    generator.state = (generator.state * 48271u) & 0x7FFFFFu;
    return static_cast<float> (generator.state);
}

float randomBipolar()
{
    return nextRandom() * 2.384186e-7f - 1.0f;
}

float randomUnipolar()
{
    return nextRandom() * 1.192093e-7f;
}
