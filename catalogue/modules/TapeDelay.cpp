// "Delay Tape Sync": four playback heads on a tempo-synced tape length, wow and flutter, a tone filter pair
// and the soft clipper in the loop; a length change glides or jumps as "Ramp" decides.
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
// The two delay lines make up nearly all of the roughly 16 MiB, so an instance does not belong on
// a thread's stack.
struct TapeDelayState
{
    TempoSyncBlock sync;
    DelayLineStorage<longDelayLineSize> left;
    DelayLineStorage<longDelayLineSize> right;
    FilterSlot toneLowLeft;
    FilterSlot toneLowRight;
    FilterSlot toneHighLeft;
    FilterSlot toneHighRight;
    FreeLfo wow;
    FreeLfo flutter;
    ParameterBlock<11> params;
};
static_assert (sizeof (TapeDelayState) == 16778624);

float toneLowPosition (float tone)
{
    return 0.09963956f * tone + 0.8773085f;
}

float toneHighPosition (float tone)
{
    return 0.6911337f - 0.16549774f * tone;
}

// Adds level times the cross-faded block reads at a and b (u = j / 64) of one line.
void addJumpHead (const RingDelayLine& line, float* wet, float level, float a, float b)
{
    float from[moduleBlockFrames];
    float to[moduleBlockFrames];
    readDelayLineBlock (line, from, a);
    readDelayLineBlock (line, to, b);
    float u = 0.0f;
    for (int j = 0; j < moduleBlockFrames; ++j)
    {
        wet[j] += level * ((1.0f - u) * from[j] + u * to[j]);
        // One sixty-fourth is exact in binary, so u gathers no rounding error. It ends at 63/64 on
        // the last frame, and the next block carries on at the new delay.
        u += 0.015625f;
    }
}

// Reads the whole block at one fixed delay and adds to wet, so the caller has to clear wet before
// the first head.
void addSteadyHead (const RingDelayLine& line, float* wet, float level, float delay)
{
    float read[moduleBlockFrames];
    readDelayLineBlock (line, read, delay);
    for (int j = 0; j < moduleBlockFrames; ++j)
        wet[j] += level * read[j];
}

struct TapeDelay
{
    using State = TapeDelayState;
    static constexpr const char* name = "Delay Tape Sync";
    static constexpr int count = 11;
    static constexpr bool synced = true;
    static const EffectModuleParameter* rows() { return delayTapeSyncParameters; }

    // Converts the value in place, so working[index] must hold the raw parameter on entry; a
    // second call on a converted value would scale it again. Raw 0 to 1 becomes 0 to 1.2 for
    // feedback (2), 0.25 to 1 for head spread (9) and 0 to 0.05 for modulation depth (10).
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        switch (index)
        {
            case 2: w *= 1.2f; break;
            case 3: w = rampCoefficient (w); break;
            case 9: w = w * 0.75f + 0.25f; break;
            case 10: w *= 0.05f; break;
            default: break;
        }
    }

    static float divisionLength (const State& s)
    {
        return divisionDelayLength (s.sync, s.params.working[1], longDelayLineSize,
                                    defaultDivisionLength (s.params.working[1]));
    }

    static void pushTone (State& s)
    {
        const float tone = s.params.smoothed[8];
        setSlotFrequency (s.toneLowLeft, toneLowPosition (tone));
        setSlotFrequency (s.toneLowRight, toneLowPosition (tone));
        setSlotFrequency (s.toneHighLeft, toneHighPosition (tone));
        setSlotFrequency (s.toneHighRight, toneHighPosition (tone));
    }

    static void beforeParameters (State&) {}

    // Builds the LFOs with their shape and zero steps; reset then fills in the fixed rates.
    static void afterParameters (State& s)
    {
        s.wow = FreeLfo { 0.0f, 0.0f, 0.0f, moduleSineShape };
        s.flutter = FreeLfo { 0.0f, 0.0f, 0.0f, moduleSineShape };
        reset (s);
    }

    static void reset (State& s)
    {
        s.left.reset();
        s.right.reset();
        // Taken from the working value because the smoothed one is not brought up to date until
        // snap runs at the end.
        const float tone = s.params.working[8];
        initFilterSlot (s.toneLowLeft, 9, 1, false, toneLowPosition (tone), 0.0f, 0.0f);
        initFilterSlot (s.toneLowRight, 9, 1, false, toneLowPosition (tone), 0.0f, 0.0f);
        initFilterSlot (s.toneHighLeft, 3, 0, false, toneHighPosition (tone), 0.0f, 0.0f);
        initFilterSlot (s.toneHighRight, 3, 0, false, toneHighPosition (tone), 0.0f, 0.0f);
        s.wow.phase = 0.0f;
        // Each block step is 64 times the per-frame increment below it. A wow cycle lasts about
        // 66,700 frames and a flutter cycle, twelve times faster, about 5,560.
        s.wow.blockStep = 0.00096f;
        s.wow.increment = 0.000015f;
        s.flutter.phase = 0.0f;
        s.flutter.blockStep = 0.01152f;
        s.flutter.increment = 0.00018f;
        snap (s);
    }

    static void snap (State& s)
    {
        s.params.snap();
        pushTone (s);
        // Slot 1 of the smoothed array holds the current delay length, not the division value that
        // working[1] holds. This line must therefore come after params.snap, and process must not
        // call smooth on index 1.
        s.params.smoothed[1] = divisionLength (s);
    }

    static void process (State& s, float* block)
    {
        const float wow = s.wow.read();
        const float flutter = s.flutter.read();
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float m = s.params.smooth (0, c);
        const float feedback = s.params.smooth (2, c);
        const float depth = s.params.smooth (10, c);
        const float previousTone = s.params.smoothed[8];
        if (! (s.params.smooth (8, c) == previousTone))
            pushTone (s);
        const float levels[4] = { s.params.smooth (4, c), s.params.smooth (5, c), s.params.smooth (6, c),
                                  s.params.smooth (7, c) };
        // The heads all feed back: with several open the feedback is shared out among them, so that all of
        // them together stay within the bound of one echo.
        const float heads = std::max (1.0f, std::abs (levels[0]) + std::abs (levels[1]) + std::abs (levels[2])
                                                + std::abs (levels[3]));
        // With all four heads at level 1 the divisor is 4, so each passes back a quarter of the
        // bounded feedback. A single head at 0.5 still divides by 1, so quiet heads never raise
        // the feedback.
        const float k = boundedEchoFeedback (feedback) / heads;

        const float r = s.params.working[3];
        const float spreadTarget = s.params.working[9];
        float spread = s.params.smoothed[9];
        // A non-finite length would feed itself through the glide recursion for good, so it is
        // replaced by the default. The repaired value also serves as the fallback for the target.
        float current = s.params.smoothed[1];
        if (! std::isfinite (current))
            current = defaultDivisionLength (s.params.working[1]);
        const float target = divisionDelayLength (s.sync, s.params.working[1], longDelayLineSize, current);
        alignWritePositions (s.left.line, s.right.line);
        // At the full depth of 0.05 with both LFOs at 1 the factor is 1.025, so wow and flutter
        // shift the length by at most about 2.5 percent; a target of 10000 becomes 10250.
        const float modulated = ((0.1f * flutter + 0.4f * wow) * depth + 1.0f) * target;

        float wetL[moduleBlockFrames] = {};
        float wetR[moduleBlockFrames] = {};
        // Glide: the length chases the modulated target frame by frame, so every frame is read at
        // its own delay. Head 0 assigns the wet buffers and records its delays for the other
        // heads.
        if (r > rampGlideThreshold)
        {
            float headDelays[moduleBlockFrames];
            for (int j = 0; j < moduleBlockFrames; ++j)
            {
                current = r * current + (1.0f - r) * modulated;
                headDelays[j] = current;
                wetL[j] = levels[0] * readDelayLineSample (s.left.line, j, current);
                wetR[j] = levels[0] * readDelayLineSample (s.right.line, j, current);
            }
            s.params.smoothed[1] = current;
            for (int head = 1; head < 4; ++head)
            {
                for (int j = 0; j < moduleBlockFrames; ++j)
                {
                    spread = 0.001f * spread + 0.999f * spreadTarget;
                    // Multiplying the stored delays again for each head makes the spacing
                    // geometric: with a spread of 0.5 the heads sit at 1, 0.5, 0.25 and 0.125 of
                    // the full length.
                    headDelays[j] = spread * headDelays[j];
                    wetL[j] += levels[head] * readDelayLineSample (s.left.line, j, headDelays[j]);
                    wetR[j] += levels[head] * readDelayLineSample (s.right.line, j, headDelays[j]);
                }
                s.params.smoothed[9] = spread;
            }
        }
        else if (std::abs (target - current) > jumpCrossfadeSamples)
        {
            float a = current;
            float b = modulated;
            for (int head = 0; head < 4; ++head)
            {
                if (head > 0)
                {
                    a *= spread;
                    b *= spread;
                }
                addJumpHead (s.left.line, wetL, levels[head], a, b);
                addJumpHead (s.right.line, wetR, levels[head], a, b);
            }
            s.params.smoothed[1] = target;
        }
        else
        {
            // Steady: the length is close enough to read directly, with modulation changing the
            // delay once per block.
            float b = modulated;
            for (int head = 0; head < 4; ++head)
            {
                if (head > 0)
                    b *= spread;
                addSteadyHead (s.left.line, wetL, levels[head], b);
                addSteadyHead (s.right.line, wetR, levels[head], b);
            }
            s.params.smoothed[1] = target;
        }

        // Filtering and clipping come before the split into output and feedback, so each repeat
        // passes through them again and the clipper limits what returns to the lines.
        runFilterSlot (s.toneLowLeft, wetL);
        runFilterSlot (s.toneHighLeft, wetL);
        runFilterSlot (s.toneLowRight, wetR);
        runFilterSlot (s.toneHighRight, wetR);
        for (float& x : wetL)
            x = asymmetricSoftClip (x);
        for (float& x : wetR)
            x = asymmetricSoftClip (x);

        float inL[moduleBlockFrames];
        float inR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            // The dry samples are saved before the block is overwritten. Feedback uses k and not
            // the mix, so the lines keep filling even when m is 0.
            const float xL = block[2 * j];
            const float xR = block[2 * j + 1];
            inL[j] = xL + k * wetL[j];
            inR[j] = xR + k * wetR[j];
            block[2 * j] = m * wetL[j] + (1.0f - m) * xL;
            block[2 * j + 1] = m * wetR[j] + (1.0f - m) * xR;
        }
        // Written after all the reads, so this block's input and feedback can be heard from the
        // next block on at the earliest.
        writeDelayLineBlock (s.left.line, inL);
        writeDelayLineBlock (s.right.line, inR);
        s.wow.advance();
        s.flutter.advance();
    }
};
} // namespace

const EffectModuleDescriptor delayTapeSyncModule = ModuleEntryPoints<TapeDelay>::descriptor (delayTapeSyncParameters, 0,
                                                                                             noModuleGroups);
