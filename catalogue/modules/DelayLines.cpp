/*
 * Keeps signals in power-of-two rings that are filled downward, 64 samples per call, and read back
 * at fractional delays by linear interpolation. A higher slot, counted around the ring, is
 * therefore an older sample, and writeIndex names the slot where the next block starts. A change
 * of delay time can be spread over many blocks: a request is stored, each advance call moves a
 * weight, and the faded read blends the old and new time by it.
 */
#include "catalogue/modules/DelayLines.h"

#include <cmath>

namespace
{
// Delay kept where reads and the float-to-int step are defined.
float clampLineDelay (float delay, std::int32_t size)
{
    const float highest = static_cast<float> (size - 2);
    if (delay >= -1.0f && delay <= highest)
        return delay;
    if (delay > highest)
        return highest;
    // NaN fails both comparisons above and this one too, so it ends at 0; minus infinity gives -1.
    return delay < -1.0f ? -1.0f : 0.0f;
}

float readSlot (const RingDelayLine& line, std::int32_t slot)
{
    // Slots below validFrom count as not yet written and read as silence, whatever the memory
    // holds.
    return slot < line.validFrom ? 0.0f : line.buffer[slot];
}
} // namespace

void setDelayTimeFade (DelayTimeFade& fade, float time)
{
    fade.nextTime = time;
    fade.currentTime = time;
    fade.requestedTime = time;
    fade.fadeWeight = 1.0f;
    fade.fadeIdle = 1.0f;
}

void requestDelayTime (DelayTimeFade& fade, float time)
{
    if (std::isfinite (time))
        fade.requestedTime = time;
}

void advanceDelayTimeFade (DelayTimeFade& fade)
{
    const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
    // The weight closes in on fadeIdle by the factor c per call: with c = 0.9 it goes 1, 0.9, 0.81
    // and falls below 0.000001 after about 132 calls, which ends the fade.
    fade.fadeWeight = (1.0f - c) * fade.fadeIdle + c * fade.fadeWeight;
    if (fade.fadeWeight < 0.000001f && fade.fadeIdle < 0.000001f)
    {
        fade.currentTime = fade.nextTime;
        fade.fadeIdle = 1.0f;
        fade.fadeWeight = 1.0f;
    }
    // A fade starts only from rest, so requests made during one wait, and the last of them wins.
    if (fade.requestedTime != fade.nextTime && fade.fadeWeight == 1.0f && fade.fadeIdle == 1.0f
        && fade.currentTime == fade.nextTime)
    {
        fade.nextTime = fade.requestedTime;
        fade.fadeIdle = 0.0f;
    }
}

void writeDelayLineBlock (RingDelayLine& line, const float* x)
{
    const std::int32_t mask = line.size - 1;
    const std::int32_t w = line.writeIndex;
    // With writeIndex 10 in a ring of 524288, slots 10 to 0 are filled, then 524287 downward, and
    // the next block starts at 524234.
    for (int j = 0; j < moduleBlockFrames; ++j)
        line.buffer[(w - j) & mask] = x[j];
    line.writeIndex = (w - moduleBlockFrames) & mask;
    line.validFrom = line.validFrom > moduleBlockFrames ? line.validFrom - moduleBlockFrames : 0;
}

void readDelayLineBlock (const RingDelayLine& line, float* out, float delay)
{
    delay = clampLineDelay (delay, line.size);
    const auto n = static_cast<std::int32_t> (delay);
    const float f = delay - static_cast<float> (n);
    const std::int32_t mask = line.size - 1;
    for (int j = 0; j < moduleBlockFrames; ++j)
    {
        const std::int32_t s = (line.writeIndex - j + n - 1) & mask;
        out[j] = (1.0f - f) * readSlot (line, s) + f * readSlot (line, (s + 1) & mask);
    }
}

float readDelayLineSample (const RingDelayLine& line, int frame, float delay)
{
    delay = clampLineDelay (delay, line.size);
    const auto n = static_cast<std::int32_t> (delay);
    const float f = delay - static_cast<float> (n);
    const std::int32_t mask = line.size - 1;
    const std::int32_t s = (line.writeIndex - frame + n) & mask;
    return (1.0f - f) * readSlot (line, s) + f * readSlot (line, (s + 1) & mask);
}

void readDelayLineFaded (const RingDelayLine& line, float* out, const DelayTimeFade& fade)
{
    if (fade.currentTime == fade.nextTime)
    {
        readDelayLineBlock (line, out, fade.currentTime);
        return;
    }
    float next[moduleBlockFrames];
    readDelayLineBlock (line, out, fade.currentTime);
    readDelayLineBlock (line, next, fade.nextTime);
    for (int j = 0; j < moduleBlockFrames; ++j)
        out[j] = fade.fadeWeight * out[j] + (1.0f - fade.fadeWeight) * next[j];
}

float dampingPosition (float x)
{
    if (x == 1.0f)
        return 1.0f;
    return 0.30185276f * x + 0.6911337f;
}

float defaultDivisionLength (float divisionWorking)
{
    return 22050.0f * tempoDivisionLengths[tempoDivisionOf (divisionWorking)];
}

float divisionDelayLength (const TempoSyncBlock& sync, float divisionWorking, std::int32_t size, float fallback)
{
    float length = sync.divisionDelaySamples[tempoDivisionOf (divisionWorking)];
    if (! std::isfinite (length))
        length = fallback;
    if (! std::isfinite (length))
        length = defaultDivisionLength (divisionWorking);
    // Shortest whole delay for a block read made before the write: frame 63 reads slot w - 63 + 64
    // = w + 1, the newest sample; anything less would reach slots this block has yet to fill.
    const float lowest = 65.0f;
    const float highest = static_cast<float> (size - 2);
    return length < lowest ? lowest : (length > highest ? highest : length);
}
