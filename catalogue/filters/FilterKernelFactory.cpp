/*
 * Maps a type number to its kernel family, lets that family pick the processors, and hands the
 * result out through the caller's pointers.
 */
#include "catalogue/filters/KernelEntryPoints.h"

// All five output pointers are written unconditionally, so none may be null.
std::int32_t createFilterKernel (std::uint32_t type, std::int32_t slope, std::uint8_t stereo,
                                 FilterProcessSample* processSample, FilterProcessSamplePair* processSamplePair,
                                 FilterProcessBlock* processBlock, FilterProcessBlockPair* processBlockPair,
                                 FilterUpdateCoefficients* updateCoefficients)
{
    using namespace FilterKernelDetail;
    const bool isStereo = stereo != 0;
    // Starts with null entries and count 0, which is what a type above 14 leaves in place.
    FilterKernelEntryPoints e;
    // The bounds must stay ascending: type 7 fails the first three tests and lands in the notch
    // family.
    if (type <= 2)
        e = lowPassFamilyKernel (type, slope, isStereo);
    else if (type <= 4)
        e = highPassFamilyKernel (type, slope, isStereo);
    else if (type <= 6)
        e = bandFamilyKernel (type, slope, isStereo);
    else if (type <= 8)
        e = notchFamilyKernel (type, slope, isStereo);
    else if (type <= 11)
        e = ladderKernel (type, isStereo);
    else if (type <= 14)
        e = formantKernel (type, isStereo);

    *processSample = e.processSample;
    *processSamplePair = e.processSamplePair;
    *processBlock = e.processBlock;
    *processBlockPair = e.processBlockPair;
    *updateCoefficients = e.updateCoefficients;
    // Already covers both channels: type 14 gives 4 * 4 = 16 mono, 32 stereo, filling the working
    // array.
    return e.count;
}
