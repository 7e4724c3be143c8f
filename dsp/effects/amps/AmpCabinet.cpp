/*
 * Filters each sample, mixes the result with two delayed taps and the unfiltered sample, then
 * low-passes and high-passes the sum; voicing and write position come from the caller.
 */
#include "dsp/effects/amps/AmpCabinet.h"

#include "dsp/effects/SilentBuffer.h"

#include <algorithm>
#include <cmath>

void AmpCabinet::prepare (int frames)
{
    makeSilent (ring, static_cast<std::size_t> (std::max (frames, 1)));
    clear();
}

void AmpCabinet::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    cb = cl = sb = sl = ob = ol = previousComb = 0.0f;
}

void AmpCabinet::copyStateOf (const AmpCabinet& other) noexcept
{
    // With unequal lengths the ring keeps its own samples and only the filter values are taken.
    if (other.ring.size() == ring.size())
        std::copy (other.ring.begin(), other.ring.end(), ring.begin());
    cb = other.cb;
    cl = other.cl;
    sb = other.sb;
    sl = other.sl;
    ob = other.ob;
    ol = other.ol;
    previousComb = other.previousComb;
}

float AmpCabinet::run (const CabinetVoicing& v, float x, int write) noexcept
{
    // Input filter, comb, body, high-pass.
    const float hp = x - v.inputDamping * cb - cl;
    cb += v.inputCoefficient * hp;
    cl += cb * v.inputCoefficient;
    // Taps read at higher indices, so `write` must step downwards: in 100 frames, write 98 with
    // tap 5 reads index 3.
    ring[static_cast<std::size_t> (write)] = hp;
    const float comb = (ring[static_cast<std::size_t> (at (write, v.tap1))]
                        + ring[static_cast<std::size_t> (at (write, v.tap2))])
                           * v.tapGain
                       + hp * v.highPassGain + v.bandGain * cb + x;
    // Summing two successive comb values cancels half the sample rate ahead of the low-pass.
    sb += (comb + previousComb - v.bodyDamping * sb - sl) * v.bodyCoefficient;
    sl += sb * v.bodyCoefficient;
    previousComb = comb;
    const float o = sl - v.highPassDamping * ob - ol;
    ob += o * v.highPassCoefficient;
    ol += ob * v.highPassCoefficient;
    return o;
}

bool AmpCabinet::finite() const noexcept
{
    // A NaN or infinity in one value carries through the sum, so one test covers them.
    return std::isfinite (cb + cl + sb + sl + ob + ol + previousComb);
}
