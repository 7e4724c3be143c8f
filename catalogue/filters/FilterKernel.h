#pragma once

#include <cstdint>

// A filter kernel: one small recursive single-precision filter of a given type and slope, for one channel
// (mono) or an interleaved left/right pair (stereo). The record holds its entry points, coefficients, state
// and control values; plain functions work on it. Blocks are always 64 samples (mono) or 64 interleaved
// frames (stereo) and are filtered in place.

struct FilterKernel;

using FilterProcessSample = float (*) (FilterKernel* kernel, float* sample);
using FilterProcessSamplePair = float (*) (FilterKernel* kernelA, float* sampleA, FilterKernel* kernelB, float* sampleB);
using FilterProcessBlock = void (*) (FilterKernel* kernel, float* block);
using FilterProcessBlockPair = void (*) (FilterKernel* kernelA, float* blockA, FilterKernel* kernelB, float* blockB);
using FilterUpdateCoefficients = float (*) (FilterKernel* kernel);

inline constexpr int filterKernelBlockFrames = 64;
inline constexpr int filterKernelWorkingValues = 32;

struct FilterKernel
{
    FilterProcessSample processSample;
    FilterProcessSamplePair processSamplePair;
    FilterProcessBlock processBlock;
    FilterProcessBlockPair processBlockPair;
    FilterUpdateCoefficients updateCoefficients;
    float coefficients[3];
    // Filter state; for the formant types also the per-band coefficients the coefficient function writes.
    float working[filterKernelWorkingValues];
    std::uintptr_t ownerValue; // belongs to the owner; no kernel touches it
    std::uint8_t stereo; // the layout the kernel was created for; kernels do not read it
    float cutoff; // position 0..1 on the cutoff tables' scale
    float resonance; // 0..1
    float gain; // read by the shelving and peaking processors
    std::uint8_t coefficientsDirty;
};

// Chooses the entry points for (type, slope, layout); any nonzero stereo selects the stereo layout.
// Returns the number of working values the kernel uses (doubled for stereo). For an unsupported triple it
// writes null into all five outputs and returns 0.
std::int32_t createFilterKernel (std::uint32_t type, std::int32_t slope, std::uint8_t stereo,
                                 FilterProcessSample* processSample, FilterProcessSamplePair* processSamplePair,
                                 FilterProcessBlock* processBlock, FilterProcessBlockPair* processBlockPair,
                                 FilterUpdateCoefficients* updateCoefficients);
