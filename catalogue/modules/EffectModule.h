#pragma once

#include <atomic>
#include <cstdint>

// The effect-module model: a module is one constant descriptor (name, integer parameter rows, state size,
// nine entry points) working on a block of caller-owned memory. Everything runs at 44100 Hz in blocks of
// 64 interleaved stereo frames, processed in place.
//
// State memory must be aligned for pointers (alignof (std::max_align_t) is always enough); the caller need
// not clear it before init.

inline constexpr int moduleBlockFrames = 64;
inline constexpr int moduleBlockFloats = 2 * moduleBlockFrames;
inline constexpr float moduleSampleRate = 44100.0f;

struct EffectModuleParameter
{
    const char* name;
    std::int32_t type;
    std::int32_t group;
    std::int32_t hint;
    std::int32_t defaultValue;
    std::int32_t minValue;
    std::int32_t maxValue;
    float scale;
};

using ModuleGetParameter = std::int32_t (*) (void* state, std::int32_t index);
using ModuleSetParameter = std::int32_t (*) (void* state, std::int32_t index, std::int32_t value);
using ModuleInit = std::int32_t (*) (void* state);
using ModuleReset = std::int32_t (*) (void* state);
using ModuleSnapParameters = void (*) (void* state);
using ModuleProcess = void (*) (void* state, std::int64_t reserved, float* block, std::int64_t reserved2);
using ModuleSetModulation = std::int32_t (*) (void* state, std::int32_t index, float modulation);
using ModuleDestroy = void (*) (void* state);
using ModuleSyncPhaseBlock = void* (*) (void* state);

struct EffectModuleDescriptor
{
    const char* name;
    const EffectModuleParameter* parameters;
    std::int32_t parameterCount;
    std::int32_t groupCount;
    const char* const* groupNames; // ended by an entry "."
    std::uint64_t stateSize;
    ModuleGetParameter getParameter;
    ModuleSetParameter setParameter;
    ModuleInit init;
    ModuleReset reset;
    ModuleSnapParameters snapParameters;
    ModuleProcess process;
    ModuleSetModulation setModulation;
    ModuleDestroy destroy;
    ModuleSyncPhaseBlock syncPhaseBlock;
};

// Written by the caller of a synced module before each process call; the first 67 floats of its state.
struct TempoSyncBlock
{
    float unused0;
    float divisionPhase[16]; // phase of each tempo division in cycles; only the fraction matters
    float unused1[32];
    float divisionDelaySamples[16]; // length of each tempo division in samples
    float unused2[2];
};
static_assert (sizeof (TempoSyncBlock) == 268);

// Length of each tempo division relative to division 9, and its reciprocal; data for the caller.
extern const float tempoDivisionLengths[16];
extern const float tempoDivisionRates[16];

// Catalogue-wide smoothing coefficients: 0 means every change is taken at once. Nothing in the catalogue
// writes them; process reads each once per call.
extern std::atomic<float> moduleSmoothingCoefficient;
extern std::atomic<float> distortionSmoothingCoefficient;
extern std::atomic<float> delaySmoothingCoefficient;

// Stored, modulation, working and smoothed values of a module's parameters.
template <int Count>
struct ParameterBlock
{
    float stored[Count];
    float modulation[Count];
    float working[Count];
    float smoothed[Count];

    void snap()
    {
        for (int i = 0; i < Count; ++i)
            smoothed[i] = working[i];
    }

    float smooth (int i, float c)
    {
        smoothed[i] = (1.0f - c) * working[i] + c * smoothed[i];
        return smoothed[i];
    }
};

// Converts a stored integer with its modulation into a working value: the value moves by half the
// parameter's range per unit of modulation, is clamped into minimum..maximum, scaled, then converted by
// the type code (bit 0x8000 ignored). A non-finite modulation counts as none.
float mapModuleParameterValue (std::int32_t type, std::int32_t value, float minimum, float maximum, float scale,
                               float modulation);

// Float to int32 by truncation, saturating at the int32 limits; NaN gives 0.
std::int32_t truncateToInt32 (float value);

// The three tiny entry points shared by modules with nothing to do.
void doNothing (void* state);
std::int32_t returnZero (void* state);
void* returnArgument (void* state);
