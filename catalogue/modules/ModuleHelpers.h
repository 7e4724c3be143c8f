#pragma once

#include "catalogue/modules/EffectModule.h"

#include <array>
#include <cstdint>

// Helpers shared by many modules: LFO shapes and rate lookup, the tempo-synced LFO, one-pole coefficient
// tables, the soft knee, the oversampled low-pass and the ring delay line.

// The step a one-pole gain follower (0.95 of the old gain plus a step) takes per unit of its target.
inline constexpr float lfoGainStepScale = 0.050000012f; // 1 - 0.95 in single precision

// ---- LFO shapes --------------------------------------------------------------------------------------

inline constexpr int moduleShapeTableSize = 1024;
extern const std::array<float, moduleShapeTableSize> moduleSineTable; // filled when the library is loaded
extern const std::array<float, moduleShapeTableSize> moduleTriangleTable; // constant

// Table index of a phase in cycles: phase * 1024 truncated toward zero, low 10 bits of the two's-complement
// integer (so -0.1 reads entry 922). Any phase is accepted; a non-finite phase reads entry 0.
int moduleShapeIndex (float phase);

using ModuleShape = float (*) (float phase);
float moduleSineShape (float phase);
float moduleTriangleShape (float phase);

// The free-running LFO rate curve: lfoRateTable[i] * 0.03125 is the phase increment in cycles per sample.
// The lookup reads entries 0 to 666; filled when the library is loaded.
inline constexpr int lfoRateTableSize = 1024;
extern const std::array<float, lfoRateTableSize> lfoRateTable;

// Per-sample phase increment of a Rate working value r (0..1) with a module's span.
float lfoRateIncrement (float rate, float span);

// A free-running LFO as the modules keep it.
struct FreeLfo
{
    float phase;
    float blockStep;
    float increment;
    ModuleShape shape;

    float read() const { return shape (phase); }

    void advance()
    {
        phase += blockStep;
        if (phase >= 1.0f)
            phase -= 1.0f;
        if (! (phase >= 0.0f && phase < 1.0f)) // a non-finite or far-off phase starts again
            phase = 0.0f;
    }
};

// ---- Tempo-synced LFO --------------------------------------------------------------------------------

struct SyncedLfoState
{
    ModuleShape shape;
    std::int32_t currentDivision;
    std::int32_t nextDivision;
    std::int32_t requestedDivision;
    float fadeWeight;
    float fadeIdle;
};

// Division of a tempo-division working value, kept inside 0..15 so that it always names a table entry.
std::int32_t tempoDivisionOf (float working);

void advanceSyncedLfo (SyncedLfoState& lfo);
float readSyncedLfo (const TempoSyncBlock& sync, const SyncedLfoState& lfo, float offset);
// The division rule of updateParameter: request the division, and fill divisions never set.
void requestSyncedDivision (SyncedLfoState& lfo, float working);
// All three divisions to the parameter's division, no fade running, the given shape.
void resetSyncedLfo (SyncedLfoState& lfo, float working, ModuleShape shape);

// ---- One-pole coefficient tables ----------------------------------------------------------------------

// Pole of a one-pole low-pass that is 3 dB down at each frequency (Hz, 44100 Hz rate).
void onePoleCoefficients (float* out, const float* frequencies, std::int32_t count);

struct OnePoleTables
{
    float a[2];
    float b[4];
    float c[4];
    float d[4];
    float e[4];
    float f[4];
};

// Filled once, the first time a module asks for them; identical values for every instance.
const OnePoleTables& onePoleTables();

// The level-detector record initialised alongside the tables: first float 0.01, then zeros.
struct LevelDetectorRecord
{
    float envelope;
    float second;
    std::uint64_t third;
    std::int32_t fourth;
    std::uint8_t flag;
};

// Makes sure the tables are filled (only the first call computes them) and initialises the record.
void initSharedCoefficientTables (LevelDetectorRecord* record);

// ---- Soft knee -----------------------------------------------------------------------------------------

struct SoftKnee
{
    float kneeLow;
    float kneeHigh;
    float kneeA;
    float kneeB;
    float kneeC;
};

// Threshold T, slope R, knee half-width K (K and T - K must be non-zero).
float setSoftKnee (SoftKnee& knee, float threshold, float slope, float halfWidth);

// ---- Oversampled low-pass ------------------------------------------------------------------------------

struct OversampledLowpassCoefficients
{
    float g;
    float a;
    float b;
};

struct OversampledLowpassState
{
    float band1;
    float low1;
    float band2;
    float low2;
};

// Designs the 4-pole low-pass for blocks at 4 x 44100 Hz; cutoff limited to 22050 Hz.
OversampledLowpassCoefficients designOversampledLowpass (float cutoff);
// Filters one channel's 64 frames held as four planes of 64 sub-samples, in place.
void runOversampledLowpass (const OversampledLowpassCoefficients& c, OversampledLowpassState& state, float* block);
// The same for the left and the right channel at once, each with its own state: the result of each channel
// is exactly that of runOversampledLowpass on it.
void runOversampledLowpassPair (const OversampledLowpassCoefficients& c, OversampledLowpassState& leftState,
                                float* left, OversampledLowpassState& rightState, float* right);

// ---- Ring delay line -----------------------------------------------------------------------------------

// The storage lives in the module's state; positions below validFrom have not been written since the last
// reset and read as 0. Writing moves downward.
struct RingDelayLine
{
    std::int32_t writeIndex;
    std::int32_t size; // a power of two
    float* buffer;
    std::int32_t validFrom;
};

void resetDelayLine (RingDelayLine& line, float* storage, std::int32_t size);

// Keeps a delay (samples) inside -1 .. size - 1; non-finite delays read at 0.
inline float clampTapDelay (float delay, std::int32_t size)
{
    const float highest = static_cast<float> (size - 1);
    if (delay >= -1.0f && delay <= highest)
        return delay;
    if (delay > highest)
        return highest;
    return delay < -1.0f ? -1.0f : 0.0f;
}

// The sample the given delay behind the next write, linearly interpolated.
inline float readDelayTap (const RingDelayLine& line, float delay)
{
    delay = clampTapDelay (delay, line.size);
    const auto whole = static_cast<std::int32_t> (delay);
    const float f = delay - static_cast<float> (whole);
    const std::int32_t mask = line.size - 1;
    const std::int32_t i = (line.writeIndex + whole) & mask;
    const std::int32_t j = (i + 1) & mask;
    const float a = i < line.validFrom ? 0.0f : line.buffer[i];
    const float b = j < line.validFrom ? 0.0f : line.buffer[j];
    return (1.0f - f) * a + f * b;
}

inline void writeDelaySample (RingDelayLine& line, float x)
{
    line.buffer[line.writeIndex] = x;
    line.validFrom = line.validFrom > 0 ? line.validFrom - 1 : 0;
    line.writeIndex = (line.writeIndex - 1) & (line.size - 1);
}

// ---- Block guards --------------------------------------------------------------------------------------

// Input guard of every module: NaN and infinities enter as silence, finite samples are limited to +-1e6, so
// that one bad block cannot poison delay lines or filter states for good.
void guardModuleBlock (float* block);

// x + 1e-18 - 1e-18: flushes denormal-sized values in recursive paths.
inline float denormalGuard (float x)
{
    return (x + 1.0e-18f) - 1.0e-18f;
}
