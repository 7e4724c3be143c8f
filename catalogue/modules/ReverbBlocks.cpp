/*
 * Turns tone positions into filter coefficients: each setter looks up one table entry and derives
 * its gains from it, leaving the other filter's three fields alone.
 */
#include "catalogue/modules/ReverbBlocks.h"

#include "catalogue/filters/FilterCoefficients.h"

#include <cstring>

namespace reverb
{
float toneCoefficient (float position)
{
    std::int32_t index = truncateToInt32 (position * 1024.0f);
    index = index < 0 ? 0 : index;
    index = index > CutoffTable::size - 1 ? CutoffTable::size - 1 : index;
    return onePoleHighPassTable[index];
}

void setLoCut (ToneSets& sets, float position)
{
    sets.aL = toneCoefficient (position);
    // With aL at 0.9, hL is 0.95 and dL -0.1, so a constant input settles to 0.
    sets.hL = (sets.aL + 1.0f) * 0.5f;
    sets.dL = sets.aL - 1.0f;
}

void setHiCut (ToneSets& sets, float position)
{
    sets.aH = toneCoefficient (position);
    sets.bH = (sets.aH - 1.0f) * -0.498813f;
    sets.cH = (sets.aH + 1.0f) * 0.5f;
}

void clearFloats (float* values, std::int64_t count)
{
    std::memset (values, 0, static_cast<std::size_t> (count) * sizeof (float));
}
} // namespace reverb
