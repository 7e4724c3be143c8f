// "Delay Analog" and "Delay Analog Sync": stereo echoes whose repeats pass the asymmetric soft clipper and a
// band limit (a 14 kHz ladder low-pass and a 240 Hz high-pass) on every pass through the loop.
#include "catalogue/modules/DelayLines.h"
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"

#include <cmath>

namespace
{
// The high-cut and low-cut filters of both channels.
struct BandLimit
{
    FilterSlot highCutLeft;
    FilterSlot highCutRight;
    FilterSlot lowCutLeft;
    FilterSlot lowCutRight;

    // A position p stands for 1102500^p / 25 Hz, hence the logarithms: 25 * 14000 = 350000 and 25
    // * 240 = 6000. The cutoffs don't move afterwards, so binding them at reset is enough.
    void bind()
    {
        const float highCut = std::log (350000.0f) / std::log (1102500.0f); // 14 kHz
        const float lowCut = std::log (6000.0f) / std::log (1102500.0f); // 240 Hz
        initFilterSlot (highCutLeft, 9, 1, false, highCut, 0.0f, 0.0f);
        initFilterSlot (highCutRight, 9, 1, false, highCut, 0.0f, 0.0f);
        initFilterSlot (lowCutLeft, 3, 1, false, lowCut, 0.0f, 0.0f);
        initFilterSlot (lowCutRight, 3, 1, false, lowCut, 0.0f, 0.0f);
    }

    // Each channel has its own two slots because a filter carries memory from block to block; both
    // run in place, high cut first.
    void run (float* left, float* right)
    {
        runFilterSlot (highCutLeft, left);
        runFilterSlot (lowCutLeft, left);
        runFilterSlot (highCutRight, right);
        runFilterSlot (lowCutRight, right);
    }
};

void clipBlock (float* x)
{
    for (int j = 0; j < moduleBlockFrames; ++j)
        x[j] = asymmetricSoftClip (x[j]);
}

// The two lines take 4194304 of the bytes asserted below (2 * 524288 floats of 4 bytes), so a
// local variable of this type could overflow a thread's stack.
struct DelayAnalogState
{
    DelayLineStorage<shortDelayLineSize> left;
    DelayLineStorage<shortDelayLineSize> right;
    BandLimit filters;
    ParameterBlock<3> params;
};
static_assert (sizeof (DelayAnalogState) == 4195264);

struct DelayAnalog
{
    using State = DelayAnalogState;
    static constexpr const char* name = "Delay Analog";
    static constexpr int count = 3;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return delayAnalogParameters; }

    static void updateParameter (State& s, int index)
    {
        // A mapped feedback of 0.5 becomes 0.495 here and 0.594 after the factor 1.2 in process;
        // from about 0.8 up the product passes 0.95 and is capped.
        if (index == 2)
            s.params.working[2] *= 0.99f;
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.left.reset();
        s.right.reset();
        s.filters.bind();
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float m = s.params.smooth (0, c);
        const float k = boundedEchoFeedback (s.params.smooth (2, c) * 1.2f);
        const float g = delaySmoothingCoefficient.load (std::memory_order_relaxed);
        const float target = s.params.working[1];
        // The delay time skips smooth() and glides per sample below; its smoothed slot carries the
        // glide from one block to the next, and a non-finite value restarts at the target.
        float t = std::isfinite (s.params.smoothed[1]) ? s.params.smoothed[1] : target;
        alignWritePositions (s.left.line, s.right.line);

        float wetL[moduleBlockFrames];
        float wetR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            // Moving the time on each sample rather than each block avoids steps at block borders;
            // echoes bend in pitch while it glides.
            t = g * t + (1.0f - g) * target;
            wetL[j] = readDelayLineSample (s.left.line, j, t);
            wetR[j] = readDelayLineSample (s.right.line, j, t);
        }
        // Clipping before the mix makes the heard echo and the feedback the same clipped signal,
        // unlike in the synced module.
        clipBlock (wetL);
        clipBlock (wetR);

        float inL[moduleBlockFrames];
        float inR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            const float xL = block[2 * j];
            const float xR = block[2 * j + 1];
            inL[j] = xL + k * wetL[j];
            inR[j] = xR + k * wetR[j];
            block[2 * j] = m * wetL[j] + (1.0f - m) * xL;
            block[2 * j + 1] = m * wetR[j] + (1.0f - m) * xR;
        }
        // The filters act on input plus feedback before the write, so even the first echo is
        // band-limited; the dry part of the output is not.
        s.filters.run (inL, inR);
        // The writes come last, since they move the write position that the reads above count
        // from.
        writeDelayLineBlock (s.left.line, inL);
        writeDelayLineBlock (s.right.line, inR);
        s.params.smoothed[1] = t;
    }
};

// Slot 1 of params.smoothed holds the current delay in samples here, not a smoothed copy of the
// division setting.
struct DelayAnalogSyncState
{
    TempoSyncBlock sync;
    DelayLineStorage<longDelayLineSize> left;
    DelayLineStorage<longDelayLineSize> right;
    BandLimit filters;
    ParameterBlock<4> params;
};
static_assert (sizeof (DelayAnalogSyncState) == 16778464);

struct DelayAnalogSync
{
    using State = DelayAnalogSyncState;
    static constexpr const char* name = "Delay Analog Sync";
    static constexpr int count = 4;
    static constexpr bool synced = true;
    static const EffectModuleParameter* rows() { return delayAnalogSyncParameters; }

    static void updateParameter (State& s, int index)
    {
        // No further factor follows in process: 0.5 gives 0.7, and from about 0.68 up the cap of
        // 0.95 holds.
        if (index == 2)
            s.params.working[2] *= 1.4f;
        else if (index == 3)
            s.params.working[3] = rampCoefficient (s.params.working[3]);
    }

    static float divisionLength (const State& s)
    {
        return divisionDelayLength (s.sync, s.params.working[1], longDelayLineSize,
                                    defaultDivisionLength (s.params.working[1]));
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.left.reset();
        s.right.reset();
        s.filters.bind();
        snap (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        // Must follow the general snap, because this slot keeps a delay in samples and not the
        // division's working value.
        s.params.smoothed[1] = divisionLength (s);
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float m = s.params.smooth (0, c);
        const float k = boundedEchoFeedback (s.params.smooth (2, c));
        alignWritePositions (s.left.line, s.right.line);
        float current = s.params.smoothed[1];
        if (! std::isfinite (current))
            current = defaultDivisionLength (s.params.working[1]);
        // The current length is the fallback, so a division without a finite length keeps the echo
        // where it is, within the line's limits.
        const float target = divisionDelayLength (s.sync, s.params.working[1], longDelayLineSize, current);
        const float r = s.params.working[3];

        float wetL[moduleBlockFrames];
        float wetR[moduleBlockFrames];
        // The ramp setting picks the way to a new length: settings below about 0.97 give r above
        // 0.999898 and glide, higher ones jump.
        if (r > rampGlideThreshold)
        {
            for (int j = 0; j < moduleBlockFrames; ++j)
            {
                // With r = 0.9999 a block covers about 0.64 % of the remaining distance.
                current = r * current + (1.0f - r) * target;
                wetL[j] = readDelayLineSample (s.left.line, j, current);
                wetR[j] = readDelayLineSample (s.right.line, j, current);
            }
            s.params.smoothed[1] = current;
        }
        else if (std::abs (target - current) > jumpCrossfadeSamples)
        {
            // A sudden jump of more than 441 samples could click, so both lengths are read and
            // crossfaded within this one block.
            float newL[moduleBlockFrames];
            float newR[moduleBlockFrames];
            readDelayLineBlock (s.left.line, wetL, current);
            readDelayLineBlock (s.left.line, newL, target);
            readDelayLineBlock (s.right.line, wetR, current);
            readDelayLineBlock (s.right.line, newR, target);
            float u = 0.0f;
            for (int j = 0; j < moduleBlockFrames; ++j)
            {
                wetL[j] = (1.0f - u) * wetL[j] + u * newL[j];
                wetR[j] = (1.0f - u) * wetR[j] + u * newR[j];
                // This is 1/64 per frame: the new read's weight runs from 0 to 63/64, and the next
                // block goes on at the target alone.
                u += 0.015625f;
            }
            s.params.smoothed[1] = target;
        }
        else
        {
            // Covers the steady case and changes of up to 441 samples, which are taken at once
            // without a fade.
            readDelayLineBlock (s.left.line, wetL, target);
            readDelayLineBlock (s.right.line, wetR, target);
            s.params.smoothed[1] = target;
        }

        float inL[moduleBlockFrames];
        float inR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            // The clip goes into a copy: the feedback is clipped, while the heard echo below uses
            // the unclipped wetL.
            inL[j] = asymmetricSoftClip (wetL[j]);
        }
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            inR[j] = asymmetricSoftClip (wetR[j]);
        }
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            const float xL = block[2 * j];
            const float xR = block[2 * j + 1];
            inL[j] = xL + k * inL[j];
            inR[j] = xR + k * inR[j];
            block[2 * j] = m * wetL[j] + (1.0f - m) * xL;
            block[2 * j + 1] = m * wetR[j] + (1.0f - m) * xR;
        }
        s.filters.run (inL, inR);
        writeDelayLineBlock (s.left.line, inL);
        writeDelayLineBlock (s.right.line, inR);
    }
};
} // namespace

const EffectModuleDescriptor delayAnalogModule = ModuleEntryPoints<DelayAnalog>::descriptor (delayAnalogParameters, 0,
                                                                                             noModuleGroups);
const EffectModuleDescriptor delayAnalogSyncModule = ModuleEntryPoints<DelayAnalogSync>::descriptor (
    delayAnalogSyncParameters, 0, noModuleGroups);
