// Types 5 and 6: band-pass of slope 1 to 4 (the last stage's band value), and the peaking filter that adds
// gain times that band-pass to the input.
#include "dsp/filters/StateVariableCascade.h"

namespace FilterKernelDetail
{
namespace
{
struct BandTap
{
    static float tap (float, float band, float, float) { return band; }
};
} // namespace

FilterKernelEntryPoints bandFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo)
{
    return type == 5 ? stateVariableCascadeRow<BandTap, PlainOutput> (slope, stereo)
                     : stateVariableCascadeRow<BandTap, AddedToInput> (slope, stereo);
}
} // namespace FilterKernelDetail
