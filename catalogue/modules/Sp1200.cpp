// "SP1200": a low shelf, soft clip with 12-bit truncation, a sample-and-hold at 104000 holds a second
// inside the four-times oversampling frame, and the soft clip with truncation once more at the output.
#include "catalogue/modules/Sp1200.h"

#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ParameterlessModule.h"
#include "catalogue/modules/ShapingCurves.h"

#include <cstring>
#include <new>

float sp1200ShapeSample (float x)
{
    float y = asymmetricSoftClip (x);
    y = y > 1.0f ? 1.0f : y;
    y = y < -1.0f ? -1.0f : y;
    std::int32_t v = truncateToInt32 (y * 32767.0f);
    v = v & ~std::int32_t { 15 }; // toward minus infinity, to a multiple of 16
    return static_cast<float> (v) / 32767.0f;
}

namespace
{
constexpr float holdStep = 0.58956915f; // 26000 / 44100
constexpr float shelfGain = -0.300158f; // 10^(-3.1 / 20) - 1: a shelf of -3.1 dB

struct Sp1200State
{
    OversamplingState oversampling;
    float holdPrevious[2]; // the last oversampled sample the hold saw
    float hold[2]; // the current held values
    float holdPhase;
    float holdStep;
    FilterSlot inputShelf;
    float reserved[4];
};
static_assert (sizeof (Sp1200State) == 328);

// The hold stage over both channels' four-phase blocks, in time order (frame by frame, phase by phase).
void runSp1200Hold (Sp1200State& s, float* left, float* right)
{
    float* channels[2] = { left, right };
    for (int k = 0; k < moduleBlockFrames; ++k)
        for (int p = 0; p < 4; ++p)
        {
            const int i = moduleBlockFrames * p + k;
            s.holdPhase = s.holdPhase + s.holdStep;
            if (s.holdPhase >= 1.0f)
            {
                s.holdPhase = s.holdPhase - 1.0f;
                const float f = s.holdPhase;
                for (int c = 0; c < 2; ++c)
                    s.hold[c] = (1.0f - f) * s.holdPrevious[c] + f * channels[c][i];
            }
            for (int c = 0; c < 2; ++c)
            {
                s.holdPrevious[c] = channels[c][i];
                channels[c][i] = s.hold[c];
            }
        }
}

struct Sp1200
{
    static constexpr const char* name = "SP1200";
    static constexpr std::uint64_t stateSize = sizeof (Sp1200State);

    static Sp1200State& state (void* memory) { return *static_cast<Sp1200State*> (memory); }

    static void init (void* memory)
    {
        std::memset (memory, 0, sizeof (Sp1200State));
        new (memory) Sp1200State {};
        reset (memory);
    }

    static void reset (void* memory)
    {
        Sp1200State& s = state (memory);
        initFilterSlot (s.inputShelf, 2, 1, true, cutoffPosition (170.0f), 0.0f, shelfGain);
        oversamplingLowpass();
        s.oversampling = OversamplingState {};
        s.holdPhase = 0.0f;
        s.holdPrevious[0] = s.holdPrevious[1] = 0.0f;
        s.hold[0] = s.hold[1] = 0.0f;
        s.holdStep = holdStep;
    }

    static void process (void* memory, float* block)
    {
        Sp1200State& s = state (memory);
        runFilterSlot (s.inputShelf, block);

        float channels[2][moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
            for (int c = 0; c < 2; ++c)
                channels[c][k] = sp1200ShapeSample (block[2 * k + c]);

        float fourPhase[2][fourPhaseBlockSize];
        const OversampledLowpassCoefficients& lowpass = oversamplingLowpass();
        for (int c = 0; c < 2; ++c)
            upsampleFourPhase (s.oversampling.previous[c], channels[c], 1.0f, fourPhase[c]);
        runOversampledLowpassPair (lowpass, s.oversampling.pass1[0], fourPhase[0], s.oversampling.pass1[1], fourPhase[1]);
        runSp1200Hold (s, fourPhase[0], fourPhase[1]);
        runOversampledLowpassPair (lowpass, s.oversampling.pass2[0], fourPhase[0], s.oversampling.pass2[1], fourPhase[1]);

        for (int k = 0; k < moduleBlockFrames; ++k)
            for (int c = 0; c < 2; ++c)
                block[2 * k + c] = sp1200ShapeSample (fourPhase[c][k]);
    }

    static void destroy (void*) {}
};
} // namespace

const EffectModuleDescriptor sp1200Module = ParameterlessEntryPoints<Sp1200>::descriptor();
