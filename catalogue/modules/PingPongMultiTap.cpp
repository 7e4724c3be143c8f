// "Delay Ping Pong" (crossed feedback between a left and a right line) and "Delay Multi-Tap" (one line read
// at three times, each tap with its own gain and pan).
#include "catalogue/modules/DelayLines.h"
#include "catalogue/modules/FilterSlot.h"
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ShapingCurves.h"

namespace
{
struct PingPongState
{
    DelayLineStorage<shortDelayLineSize> left;
    DelayLineStorage<shortDelayLineSize> right;
    DelayTimeFade leftFade;
    DelayTimeFade rightFade;
    FilterSlot leftDamping;
    FilterSlot rightDamping;
    ParameterBlock<5> params;
};
static_assert (sizeof (PingPongState) == 4194904);

struct PingPong
{
    using State = PingPongState;
    static constexpr const char* name = "Delay Ping Pong";
    static constexpr int count = 5;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return delayPingPongParameters; }

    // Converts the working value in place, so whatever reads it later, reset included, gets the
    // converted value. The two times become fade requests, one per line.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        switch (index)
        {
            case 1: requestDelayTime (s.leftFade, w); break;
            case 2: requestDelayTime (s.rightFade, w); break;
            // A feedback of 1 becomes 0.99, so the echoes still lose a little on each pass at that
            // setting.
            case 3: w *= 0.99f; break;
            case 4:
                w = dampingPosition (w);
                // Damping is not smoothed: both filters take the new position at once. The
                // position stays in the working value, where reset picks it up for initFilterSlot.
                setSlotFrequency (s.leftDamping, w);
                setSlotFrequency (s.rightDamping, w);
                break;
            default: break;
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    // Empties both lines and sets the fades directly to the working times, so no fade from an
    // earlier time is heard. It expects updateParameter to have converted the feedback and damping
    // values already.
    static void reset (State& s)
    {
        s.left.reset();
        s.right.reset();
        initFilterSlot (s.leftDamping, 1, 0, false, s.params.working[4], 0.0f, 0.0f);
        initFilterSlot (s.rightDamping, 1, 0, false, s.params.working[4], 0.0f, 0.0f);
        setDelayTimeFade (s.leftFade, s.params.working[1]);
        setDelayTimeFade (s.rightFade, s.params.working[2]);
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float m = s.params.smooth (0, c);
        const float k = s.params.smooth (3, c);
        advanceDelayTimeFade (s.leftFade);
        advanceDelayTimeFade (s.rightFade);

        float rawL[moduleBlockFrames];
        float rawR[moduleBlockFrames];
        // Both lines are read for the whole block before either is written, so the feedback comes
        // from earlier blocks and the order of the channels does not matter.
        readDelayLineFaded (s.left.line, rawL, s.leftFade);
        readDelayLineFaded (s.right.line, rawR, s.rightFade);
        float dampedL[moduleBlockFrames];
        float dampedR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            // The filters work in place, so they get copies: the output uses the raw taps, and
            // damping is heard only from the second echo on.
            dampedL[j] = rawL[j];
            dampedR[j] = rawR[j];
        }
        runFilterSlot (s.leftDamping, dampedL);
        runFilterSlot (s.rightDamping, dampedR);

        float inL[moduleBlockFrames];
        float inR[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            // The dry samples are saved first because the block is overwritten in this same pass.
            const float xL = block[2 * j];
            const float xR = block[2 * j + 1];
            // Each line is fed the other line's damped echo. With 300 samples left and 200 right,
            // a click in the left input comes out left at 300, right at 500 scaled by k, and left
            // again at 800 scaled by k squared, damping aside.
            inL[j] = xL + k * dampedR[j];
            inR[j] = xR + k * dampedL[j];
            block[2 * j] = m * rawL[j] + (1.0f - m) * xL;
            block[2 * j + 1] = m * rawR[j] + (1.0f - m) * xR;
        }
        writeDelayLineBlock (s.left.line, inL);
        writeDelayLineBlock (s.right.line, inR);
    }
};

struct MultiTapState
{
    DelayLineStorage<shortDelayLineSize> line;
    DelayTimeFade fades[3];
    FilterSlot damping;
    ParameterBlock<12> params;
};
static_assert (sizeof (MultiTapState) == 2097648);

struct MultiTap
{
    using State = MultiTapState;
    static constexpr const char* name = "Delay Multi-Tap";
    static constexpr int count = 12;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return delayMultiTapParameters; }

    // Parameters 1 to 3 are the tap times and map to fades 0 to 2. Gains and pans need no
    // conversion and are read through their smoothed values.
    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        if (index >= 1 && index <= 3)
            requestDelayTime (s.fades[index - 1], w);
        else if (index == 4)
            w *= 0.99f;
        else if (index == 8)
        {
            w = dampingPosition (w);
            setSlotFrequency (s.damping, w);
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        s.line.reset();
        initFilterSlot (s.damping, 1, 0, false, s.params.working[8], 0.0f, 0.0f);
        for (int tap = 0; tap < 3; ++tap)
            setDelayTimeFade (s.fades[tap], s.params.working[1 + tap]);
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float m = s.params.smooth (0, c);
        // Index 8 is left out because the damping position goes straight to the filter, and 1 to 3
        // because the time fades handle those changes.
        for (const int i : { 5, 6, 7, 9, 10, 11 })
            s.params.smooth (i, c);
        const float feedback = s.params.smooth (4, c);
        const float* S = s.params.smoothed;
        const float g1 = S[9];
        const float g2 = S[10];
        const float g3 = S[11];
        const float p1 = S[5];
        const float p2 = S[6];
        const float p3 = S[7];
        // Tap gains that add up to more than 1 would raise the loop gain above the feedback
        // setting, so the feedback is divided by their sum: gains 0.8, 0.6 and 0.6 with feedback
        // 0.9 give 0.45. Smaller sums are left alone, which also keeps a sum of 0 out of the
        // division.
        const float kf = (g2 + g1) + g3 > 1.0f ? feedback * (1.0f / (g1 + g2 + g3)) : feedback;

        float taps[3][moduleBlockFrames];
        for (int tap = 0; tap < 3; ++tap)
            advanceDelayTimeFade (s.fades[tap]);
        for (int tap = 0; tap < 3; ++tap)
            readDelayLineFaded (s.line.line, taps[tap], s.fades[tap]);

        float input[moduleBlockFrames];
        for (int j = 0; j < moduleBlockFrames; ++j)
        {
            const float a = g1 * taps[0][j];
            const float b = g2 * taps[1][j];
            const float e = g3 * taps[2][j];
            // The pan is linear: 0 is fully left, 1 fully right. The two sides always add up to a
            // + b + e, so the feedback taken from their sum does not depend on the pans.
            const float wetL = a * (1.0f - p1) + b * (1.0f - p2) + e * (1.0f - p3);
            const float wetR = a * p1 + b * p2 + e * p3;
            const float xL = block[2 * j];
            const float xR = block[2 * j + 1];
            block[2 * j] = m * wetL + (1.0f - m) * xL;
            block[2 * j + 1] = m * wetR + (1.0f - m) * xR;
            // The line is mono and takes the sum of both inputs plus the feedback. The clip sits
            // inside the loop, so every echo has passed it at least once and repeats pass it
            // again.
            input[j] = asymmetricSoftClip ((wetR + wetL) * kf + (xL + xR));
        }
        // The filter runs on what is written, new input included, so even the first echo is
        // damped, unlike in PingPong.
        runFilterSlot (s.damping, input);
        writeDelayLineBlock (s.line.line, input);
    }
};
} // namespace

const EffectModuleDescriptor delayPingPongModule = ModuleEntryPoints<PingPong>::descriptor (delayPingPongParameters, 0,
                                                                                            noModuleGroups);
const EffectModuleDescriptor delayMultiTapModule = ModuleEntryPoints<MultiTap>::descriptor (delayMultiTapParameters, 0,
                                                                                            noModuleGroups);
