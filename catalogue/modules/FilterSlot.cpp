/*
 * Connects a module's filter slot to a kernel and stores its settings, leaving the coefficients to
 * be computed on the first run. Where createFilterKernel supplies no functions, idle ones take
 * their place, so a slot can be run without a null check. It also converts hertz to the
 * logarithmic cutoff scale the slots use.
 */
#include "catalogue/modules/FilterSlot.h"

#include <cmath>

namespace
{
float idleSample (FilterKernel*, float* sample)
{
    return *sample;
}

float idleSamplePair (FilterKernel*, float*, FilterKernel*, float* sample)
{
    return *sample;
}

void idleBlock (FilterKernel*, float*) {}

void idleBlockPair (FilterKernel*, float*, FilterKernel*, float*) {}

float idleCoefficients (FilterKernel*)
{
    return 0.0f;
}
} // namespace

void initFilterSlot (FilterSlot& slot, std::int32_t type, std::int32_t slope, bool stereo, float frequency,
                     float resonance, float gain)
{
    FilterProcessSample processSample = nullptr;
    FilterProcessSamplePair processSamplePair = nullptr;
    FilterProcessBlock processBlock = nullptr;
    FilterProcessBlockPair processBlockPair = nullptr;
    FilterUpdateCoefficients updateCoefficients = nullptr;
    const std::int32_t count = createFilterKernel (type < 0 ? 0xffffffffu : static_cast<std::uint32_t> (type), slope,
                                                   stereo ? 1 : 0, &processSample, &processSamplePair, &processBlock,
                                                   &processBlockPair, &updateCoefficients);
    // The sample function stands for the whole set: if it is null, all five pointers are replaced.
    if (processSample == nullptr)
    {
        processSample = idleSample;
        processSamplePair = idleSamplePair;
        processBlock = idleBlock;
        processBlockPair = idleBlockPair;
        updateCoefficients = idleCoefficients;
    }
    // The second bound keeps the clearing inside working whatever count is returned; a negative
    // count clears nothing.
    for (std::int32_t i = 0; i < count && i < filterKernelWorkingValues; ++i)
        slot.working[i] = 0.0f;

    slot.gain = gain;
    slot.processSample = processSample;
    slot.processSamplePair = processSamplePair;
    slot.processBlock = processBlock;
    slot.processBlockPair = processBlockPair;
    slot.updateCoefficients = updateCoefficients;
    slot.stereo = stereo ? 1 : 0;
    slot.resonance = resonance;
    slot.cutoff = frequency;
    slot.coefficientsDirty = 1;
}

float cutoffPosition (float hertz)
{
    // 40 Hz gives ln(1000) / ln(1102500) = 0.4965; the input must be above 0 for a finite result.
    return std::log (25.0f * hertz) / std::log (1102500.0f);
}
