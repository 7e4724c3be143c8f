// "Delay HP" and "Delay LP": stereo echoes whose repeats pass a resonant filter and the soft clipper before
// they are heard and fed back.
#include "catalogue/filters/FilterCoefficients.h"
#include "catalogue/modules/DelayLines.h"
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"

#include <algorithm>
#include <cmath>

namespace
{
struct FilteredDelayState
{
    DelayLineStorage<shortDelayLineSize> left;
    DelayLineStorage<shortDelayLineSize> right;
    FilterSlot leftSlot;
    FilterSlot rightSlot;
    ParameterBlock<5> params;
};
static_assert (sizeof (FilteredDelayState) == 4194864);

// The high-pass echo's feedback: Feedbk less 1.8 times the resonance, held where the repeats would grow.
// A resonant filter peaks near its cutoff at about its quality 7.5 r + 0.5 (r the resonance), raised by
// 1 + (g/2)^2 where its frequency coefficient g is large (the top octaves); the loop gain with that peak
// stays at most 0.95.
float highPassLoopGain (float feedback, float resonance, float cutoffPosition)
{
    const float q = 7.5f * std::clamp (resonance, 0.0f, 1.0f) + 0.5f;
    const float g = lookupCutoffTable (stateVariableTable, cutoffPosition);
    // Up to a quality of 0.707 the filter has no peak, so the factor is 1. At r = 0.2, q is 2 and,
    // with g near 0, the peak is about 2.07; a ceiling of 0.95 then leaves a gain of 0.46, so
    // feedback 0.9, reduced to 0.54, is held at 0.46.
    const float peak = q <= 0.70710678f ? 1.0f : q / std::sqrt (1.0f - 0.25f / (q * q)) * (1.0f + 0.25f * g * g);
    return std::clamp (feedback - 1.8f * resonance, 0.0f, highestEchoFeedback / peak);
}

// Both echoes share the signal path; the flag picks the name, parameter rows, ranges and filter
// type, and the feedback limit applies to the high-pass form alone.
template <bool HighPass>
struct FilteredDelay
{
    using State = FilteredDelayState;
    static constexpr const char* name = HighPass ? "Delay HP" : "Delay LP";
    static constexpr int count = 5;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return HighPass ? delayHighPassParameters : delayLowPassParameters; }

    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        switch (index)
        {
            case 2: w = HighPass ? w : w * 1.3f; break;
            // On the cutoffPosition scale the high-pass runs from 20 Hz at 0 to 20 kHz at 1, the
            // low-pass from 400 Hz to 40 kHz.
            case 3: w = HighPass ? 0.49649322f * w + 0.44667342f : 0.33099547f * w + 0.66199094f; break;
            case 4: w = HighPass ? w * 0.25f : w * 0.7f; break;
            default: break;
        }
    }

    static void pushFilter (State& s)
    {
        for (FilterSlot* slot : { &s.leftSlot, &s.rightSlot })
        {
            setSlotFrequency (*slot, s.params.smoothed[3]);
            setSlotResonance (*slot, s.params.smoothed[4]);
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.left.reset();
        s.right.reset();
        const int type = HighPass ? 3 : 9;
        // Mono slots, since each channel is filtered in its own buffer. Settings come from working
        // because smoothed is filled later, by snap.
        initFilterSlot (s.leftSlot, type, 1, false, s.params.working[3], s.params.working[4], 0.0f);
        initFilterSlot (s.rightSlot, type, 1, false, s.params.working[3], s.params.working[4], 0.0f);
        snap (s);
    }

    // The delay lines are kept, so echoes already recorded can go on sounding after the jump.
    static void snap (State& s)
    {
        s.params.snap();
        pushFilter (s);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float m = s.params.smooth (0, c);
        const float feedback = s.params.smooth (2, c);
        const float previousCutoff = s.params.smoothed[3];
        if (! (s.params.smooth (3, c) == previousCutoff))
        {
            setSlotFrequency (s.leftSlot, s.params.smoothed[3]);
            setSlotFrequency (s.rightSlot, s.params.smoothed[3]);
        }
        const float previousResonance = s.params.smoothed[4];
        if (! (s.params.smooth (4, c) == previousResonance))
        {
            setSlotResonance (s.leftSlot, s.params.smoothed[4]);
            setSlotResonance (s.rightSlot, s.params.smoothed[4]);
        }
        // Computed after the smoothing, so the limit fits the cutoff and resonance that the
        // filters use in this block.
        const float k = HighPass ? highPassLoopGain (feedback, s.params.smoothed[4], s.params.smoothed[3]) : feedback;
        alignWritePositions (s.left.line, s.right.line);

        const float g = delaySmoothingCoefficient.load (std::memory_order_relaxed);
        const float target = s.params.working[1];
        // The glide feeds on its own last value, so a NaN or infinity would never leave it; such a
        // start is replaced by the target.
        float t = std::isfinite (s.params.smoothed[1]) ? s.params.smoothed[1] : target;
        float wetL[moduleBlockFrames];
        float wetR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            // Delay time glides per sample rather than per block: from 1000 towards 2000 with g =
            // 0.5 it goes 1500, 1750. Both channels read at the same t.
            t = g * t + (1.0f - g) * target;
            wetL[j] = readDelayLineSample (s.left.line, j, t);
            wetR[j] = readDelayLineSample (s.right.line, j, t);
        }
        runFilterSlot (s.leftSlot, wetL);
        runFilterSlot (s.rightSlot, wetR);
        for (float& x : wetL)
            x = asymmetricSoftClip (x);
        for (float& x : wetR)
            x = asymmetricSoftClip (x);

        float inL[moduleBlockFrames];
        float inR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            const float xL = block[2 * j];
            const float xR = block[2 * j + 1];
            // The filtered and clipped echo joins the input on its way back into the line. The
            // input is held in xL and xR because the block is overwritten just below.
            inL[j] = xL + k * wetL[j];
            inR[j] = xR + k * wetR[j];
            block[2 * j] = m * wetL[j] + (1.0f - m) * xL;
            block[2 * j + 1] = m * wetR[j] + (1.0f - m) * xR;
        }
        // Written after the whole block has been read, so the echoes heard above do not include
        // this block's input.
        writeDelayLineBlock (s.left.line, inL);
        writeDelayLineBlock (s.right.line, inR);
        // Keeps the last delay time so the next block continues the glide from there.
        s.params.smoothed[1] = t;
    }
};
} // namespace

const EffectModuleDescriptor delayHighPassModule = ModuleEntryPoints<FilteredDelay<true>>::descriptor (
    delayHighPassParameters, 0, noModuleGroups);
const EffectModuleDescriptor delayLowPassModule = ModuleEntryPoints<FilteredDelay<false>>::descriptor (
    delayLowPassParameters, 0, noModuleGroups);
