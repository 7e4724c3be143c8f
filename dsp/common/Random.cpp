#include "dsp/common/Random.h"

#include <random>

namespace
{
// Constant-initialised, so that a look-up needs no initialisation guard.
thread_local RandomSource threadSource;

RandomSource& currentSource() noexcept
{
    RandomSource* source = RandomSourceScope::current;
    return source != nullptr ? *source : threadSource;
}
} // namespace

void RandomSource::seedFromDevice() noexcept
{
    try
    {
        std::random_device device;
        seed (static_cast<std::uint32_t> (device()));
    }
    catch (...)
    {
        // The device failed: stay unseeded and try again on the next draw.
    }
}

void seedRandom (std::uint32_t seed)
{
    currentSource().seed (seed);
}

float nextRandom()
{
    return currentSource().next();
}

float randomBipolar()
{
    return nextRandom() * 2.384186e-7f - 1.0f;
}

float randomUnipolar()
{
    return nextRandom() * 1.192093e-7f;
}
