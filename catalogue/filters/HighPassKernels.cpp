// Types 3 and 4: high-pass of slope 0 to 4, and the high shelf built on that high-pass.
#include "catalogue/filters/StateVariableCascade.h"

namespace FilterKernelDetail
{
namespace
{
// (1 + a)/2 * (1 - z^-1) / (1 - a z^-1): zero at DC, unity gain at half the sample rate. Transposed direct
// form with the single state s = a y - c x: the state holds the last input and output as they are, never an
// integral of the input, so a change of a (a cutoff step) cannot turn a large stored value into a burst.
template <class Output>
struct OnePoleHighPass
{
    static constexpr int count = 1;
    static constexpr int firstState = 0;

    struct Coefficients
    {
        float a;
        float c;
        Output output;
        explicit Coefficients (const FilterKernel& kernel)
            : a (kernel.coefficients[0]), c ((kernel.coefficients[0] + 1.0f) * 0.5f), output (kernel)
        {
        }
    };

    static float step (const Coefficients& k, float* s, float x)
    {
        const float highPass = k.c * x + s[0];
        s[0] = k.a * highPass - k.c * x;
        return k.output (highPass, x);
    }
};

struct HighPassTap
{
    static float tap (float u, float band, float low, float k) { return u - k * band - low; }
};

template <class Output>
FilterKernelEntryPoints highPassRow (std::int32_t slope, bool stereo)
{
    if (slope == 0)
        return entryPoints<OnePoleHighPass<Output>> (stereo, &onePoleHighPassCoefficients);
    return stateVariableCascadeRow<HighPassTap, Output> (slope, stereo);
}
} // namespace

FilterKernelEntryPoints highPassFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo)
{
    return type == 3 ? highPassRow<PlainOutput> (slope, stereo) : highPassRow<ShelfAddedToInput> (slope, stereo);
}
} // namespace FilterKernelDetail
