#pragma once

// Builds the four processors of a kernel row from a channel model, so that the single-sample, block and
// pair forms share one sample step and therefore agree bit for bit.
//
// A channel model provides:
//   static constexpr int count;       working values per channel (coefficient slots included)
//   static constexpr int firstState;  index of the channel's first state value within its set
//   struct Coefficients { explicit Coefficients(const FilterKernel&); ... };  read once per call
//   static float step(const Coefficients&, float* state, float x);           one sample of one channel

#include "catalogue/filters/FilterKernel.h"

#include <cstdint>

struct FilterKernelEntryPoints
{
    FilterProcessSample processSample = nullptr;
    FilterProcessSamplePair processSamplePair = nullptr;
    FilterProcessBlock processBlock = nullptr;
    FilterProcessBlockPair processBlockPair = nullptr;
    FilterUpdateCoefficients updateCoefficients = nullptr;
    std::int32_t count = 0;
};

namespace FilterKernelDetail
{
// Input guard: NaN and infinities enter the filter as silence and finite samples are limited to +-1e6, so
// that one bad sample cannot poison the recursive state for good.
inline float guardInput (float x)
{
    constexpr float limit = 1.0e6f;
    if (x >= -limit && x <= limit)
        return x;
    if (x > limit)
        return limit;
    return x < -limit ? -limit : 0.0f;
}

template <class Model, bool Stereo>
struct Processors
{
    static constexpr int channels = Stereo ? 2 : 1;
    static constexpr int count = Model::count * channels;
    static_assert (count <= filterKernelWorkingValues);

    using Coefficients = typename Model::Coefficients;

    static float stepFrame (const Coefficients& c, float* working, float* frame)
    {
        float out = 0.0f;
        for (int ch = 0; ch < channels; ++ch)
            out = frame[ch] = Model::step (c, working + ch * Model::count + Model::firstState, guardInput (frame[ch]));
        return out;
    }

    static float processSample (FilterKernel* kernel, float* sample)
    {
        const Coefficients c (*kernel);
        return stepFrame (c, kernel->working, sample);
    }

    static void processBlock (FilterKernel* kernel, float* block)
    {
        const Coefficients c (*kernel);
        float state[count];
        for (int i = 0; i < count; ++i)
            state[i] = kernel->working[i];
        for (int n = 0; n < filterKernelBlockFrames; ++n)
            stepFrame (c, state, block + n * channels);
        for (int i = 0; i < count; ++i)
            kernel->working[i] = state[i];
    }

    static float processSamplePair (FilterKernel* kernelA, float* sampleA, FilterKernel* kernelB, float* sampleB)
    {
        processSample (kernelA, sampleA);
        return processSample (kernelB, sampleB);
    }

    // The two kernels' steps interleaved sample by sample; the kernels are independent, so this equals
    // processBlock on A followed by processBlock on B.
    static void processBlockPair (FilterKernel* kernelA, float* blockA, FilterKernel* kernelB, float* blockB)
    {
        if (kernelA == kernelB)
        {
            processBlock (kernelA, blockA);
            processBlock (kernelB, blockB);
            return;
        }
        const Coefficients ca (*kernelA);
        const Coefficients cb (*kernelB);
        float stateA[count];
        float stateB[count];
        for (int i = 0; i < count; ++i)
        {
            stateA[i] = kernelA->working[i];
            stateB[i] = kernelB->working[i];
        }
        for (int n = 0; n < filterKernelBlockFrames; ++n)
        {
            stepFrame (ca, stateA, blockA + n * channels);
            stepFrame (cb, stateB, blockB + n * channels);
        }
        for (int i = 0; i < count; ++i)
        {
            kernelA->working[i] = stateA[i];
            kernelB->working[i] = stateB[i];
        }
    }
};

template <class Model>
FilterKernelEntryPoints entryPoints (bool stereo, FilterUpdateCoefficients updateCoefficients)
{
    FilterKernelEntryPoints e;
    if (stereo)
    {
        using P = Processors<Model, true>;
        e = { &P::processSample,    &P::processSamplePair, &P::processBlock,
              &P::processBlockPair, updateCoefficients,    P::count };
    }
    else
    {
        using P = Processors<Model, false>;
        e = { &P::processSample,    &P::processSamplePair, &P::processBlock,
              &P::processBlockPair, updateCoefficients,    P::count };
    }
    return e;
}

// Row makers of the kernel families; each returns empty entry points for a slope it does not accept.
FilterKernelEntryPoints lowPassFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo);
FilterKernelEntryPoints highPassFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo);
FilterKernelEntryPoints bandFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo);
FilterKernelEntryPoints notchFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo);
// Types 9 to 14 ignore the slope.
FilterKernelEntryPoints ladderKernel (std::uint32_t type, bool stereo);
FilterKernelEntryPoints formantKernel (std::uint32_t type, bool stereo);
} // namespace FilterKernelDetail
