// Types 5 and 6: band-pass of slope 1 to 4 (the last stage's band value), and the peaking filter that adds
// gain times that band-pass to the input.
#include "catalogue/filters/StateVariableCascade.h"

#include "dsp/common/UnitValue.h"

#include <algorithm>

namespace FilterKernelDetail
{
namespace
{
struct BandTap
{
    static float tap (float, float band, float, float) { return band; }
};

// The peaking output: the input plus gain times the band-pass. The band-pass peaks at the product of its
// stages' quality factors (7.5 r + 0.5), so the gain is divided by that wherever it exceeds 1: the peak is
// then the set gain at any resonance, a cut never turns into a boost, and below a quality of 1 nothing
// changes.
struct PeakAddedToInput
{
    float gain;
    explicit PeakAddedToInput (const FilterKernel& kernel)
        : gain (kernel.gain / std::max (1.0f, 7.5f * unitValue (kernel.resonance) + 0.5f))
    {
    }
    float operator() (float y, float x) const { return x + gain * y; }
    static float leastDamping (const FilterKernel&, int) { return 0.0f; }
};
} // namespace

FilterKernelEntryPoints bandFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo)
{
    return type == 5 ? stateVariableCascadeRow<BandTap, PlainOutput> (slope, stereo)
                     : stateVariableCascadeRow<BandTap, PeakAddedToInput> (slope, stereo);
}
} // namespace FilterKernelDetail
