// Types 12 to 14: formant banks of three or four state-variable band-pass resonators in parallel, weighted
// and summed. The per-band coefficients sit at the head of the left channel's working set; both channels use
// them.
#include "catalogue/filters/FilterCoefficients.h"
#include "catalogue/filters/KernelEntryPoints.h"

namespace FilterKernelDetail
{
namespace
{
// Turns values far below 1e-18, denormals included, into exactly zero and leaves signal-sized values alone.
inline float flush (float v)
{
    constexpr float tiny = 1.0e-18f;
    return (v + tiny) - tiny;
}

struct Vowels12
{
    static constexpr int bands = 3;
    static constexpr float weights[4] = { 1.0f, 0.4f, 0.2f, 0.0f };
};

struct Vowels13
{
    static constexpr int bands = 3;
    static constexpr float weights[4] = { 0.6f, 0.3f, 0.2f, 0.0f };
};

struct Vowels14
{
    static constexpr int bands = 4;
    static constexpr float weights[4] = { 0.6f, 0.3f, 0.2f, 0.1f };
};

// Per channel: g1..gn and h1..hn (written by the coefficient function; unused in the right set), then the
// band values B1..Bn and the low values L1..Ln.
template <class Set>
struct FormantBank
{
    static constexpr int bands = Set::bands;
    static constexpr int count = 4 * bands;
    static constexpr int firstState = 2 * bands;

    struct Coefficients
    {
        float g[bands];
        float a[bands]; // h * g
        float b[bands]; // 1 - (g + k) * a
        explicit Coefficients (const FilterKernel& kernel)
        {
            const float k = kernel.coefficients[1];
            for (int j = 0; j < bands; ++j)
            {
                g[j] = kernel.working[j];
                a[j] = kernel.working[bands + j] * g[j];
                b[j] = 1.0f - (g[j] + k) * a[j];
            }
        }
    };

    static float step (const Coefficients& c, float* s, float x)
    {
        float* band = s;
        float* low = s + bands;
        float firstHalf[bands];
        for (int j = 0; j < bands; ++j)
        {
            const float vA = flush (c.a[j] * flush (x - low[j]) + c.b[j] * band[j]);
            const float lA = flush (c.g[j] * band[j] + low[j]);
            low[j] = flush (c.g[j] * vA + lA);
            band[j] = flush (flush (x - lA) * c.a[j] + c.b[j] * vA);
            firstHalf[j] = vA;
        }
        float out = Set::weights[1] * firstHalf[1] + Set::weights[0] * firstHalf[0];
        for (int j = 2; j < bands; ++j)
            out += Set::weights[j] * firstHalf[j];
        return out;
    }
};
} // namespace

FilterKernelEntryPoints formantKernel (std::uint32_t type, bool stereo)
{
    switch (type)
    {
        case 12: return entryPoints<FormantBank<Vowels12>> (stereo, &formantCoefficients12);
        case 13: return entryPoints<FormantBank<Vowels13>> (stereo, &formantCoefficients13);
        case 14: return entryPoints<FormantBank<Vowels14>> (stereo, &formantCoefficients14);
        default: return {};
    }
}
} // namespace FilterKernelDetail
