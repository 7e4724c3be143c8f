// Types 7 and 8: band-reject (each stage passes its input minus k times its band value) and band-boost
// (each stage passes its input plus its band value), slope 1 to 4.
#include "catalogue/filters/StateVariableCascade.h"

namespace FilterKernelDetail
{
namespace
{
struct RejectTap
{
    static float tap (float u, float band, float, float k) { return u - k * band; }
};

struct BoostTap
{
    static float tap (float u, float band, float, float) { return u + band; }
};
} // namespace

FilterKernelEntryPoints notchFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo)
{
    return type == 7 ? stateVariableCascadeRow<RejectTap, PlainOutput> (slope, stereo)
                     : stateVariableCascadeRow<BoostTap, PlainOutput> (slope, stereo);
}
} // namespace FilterKernelDetail
