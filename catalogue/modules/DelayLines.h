#pragma once

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleHelpers.h"

#include <cstdint>

// The delay modules' lines: ring lines written 64 samples at a time and read with linear interpolation,
// a per-sample read and a block read (one sample shorter), the per-block time fade, and the shared
// parameter laws.

inline constexpr std::int32_t shortDelayLineSize = 524288; // 2^19
inline constexpr std::int32_t longDelayLineSize = 2097152; // 2^21

// A line together with its storage, as the delay modules keep it in their state.
template <std::int32_t Size>
struct DelayLineStorage
{
    float samples[Size];
    RingDelayLine line;

    void reset() { resetDelayLine (line, samples, Size); }
};

struct DelayTimeFade
{
    float nextTime;
    float currentTime;
    float requestedTime;
    float fadeWeight;
    float fadeIdle;
};

// All three times to the given time, no fade running.
void setDelayTimeFade (DelayTimeFade& fade, float time);
// A new time to fade to; a non-finite time is ignored.
void requestDelayTime (DelayTimeFade& fade, float time);
void advanceDelayTimeFade (DelayTimeFade& fade);

void writeDelayLineBlock (RingDelayLine& line, const float* x);
// Delays are kept inside the line (-1 .. size - 2); a non-finite delay reads at 0.
void readDelayLineBlock (const RingDelayLine& line, float* out, float delay);
float readDelayLineSample (const RingDelayLine& line, int frame, float delay);
void readDelayLineFaded (const RingDelayLine& line, float* out, const DelayTimeFade& fade);

// Left line's write position made equal to the right one's (both are written once per block anyway).
inline void alignWritePositions (RingDelayLine& left, const RingDelayLine& right)
{
    left.writeIndex = right.writeIndex;
}

// "Damping" working value (0..1) to a cutoff position: 600 Hz at 0 toward 40 kHz, exactly 1 at 1.
float dampingPosition (float x);

// "Ramp" working value (0..1) to the per-sample glide coefficient; above gliding, below jumping.
inline float rampCoefficient (float x)
{
    return 0.999995f - x * 0.0001f;
}
// The most an echo may bring back of itself on each round: feedback settings whose formula gives more (up to
// 1.4 in some delays) would make the repeats grow until the clipper holds them, so they are held here.
inline constexpr float highestEchoFeedback = 0.95f;

inline float boundedEchoFeedback (float k)
{
    return k < highestEchoFeedback ? k : highestEchoFeedback;
}

inline constexpr float rampGlideThreshold = 0.999898f;
inline constexpr float jumpCrossfadeSamples = 441.0f;

// The length in samples of a tempo division from the caller's sync block: non-finite lengths fall back to
// the fallback, and every length is kept inside 65 .. size - 2 so that reads stay inside the line.
float divisionDelayLength (const TempoSyncBlock& sync, float divisionWorking, std::int32_t size, float fallback);
// The fallback before any good length was seen: half a second per division 9.
float defaultDivisionLength (float divisionWorking);
