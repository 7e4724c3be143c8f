// "Chorus 4-voice" and "Chorus 2-voice": per channel a ring line of 16384 samples read by taps whose delays
// follow a smoothed LFO; one tap of each channel reads the other channel's line, and the wet sum is fed
// back into its own line.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

#include <algorithm>
#include <type_traits>

namespace
{
constexpr std::int32_t chorusLineSize = 16384;
// Must match the 0.995 pole used in process: with it the smoothed modulation settles at LFO value
// times depth, so depth is counted directly in samples.
constexpr float modulationScale = 0.004999995f; // 1 - 0.995 in single precision

struct ChorusLines
{
    FreeLfo left;
    FreeLfo right;
    float modLeft;
    float modRight;
    float leftStorage[chorusLineSize];
    RingDelayLine leftLine;
    float rightStorage[chorusLineSize];
    RingDelayLine rightLine;
    // Master copy of the rate; reset writes it back into both LFOs, so it has to be set by
    // parameter 5 first.
    float increment;
};

struct FourVoiceState : ChorusLines
{
    ParameterBlock<6> params;
};
static_assert (sizeof (FourVoiceState) == 131280);

// The extra pair holds the one-pole smoothing that only the two-voice form applies to its wet
// signal.
struct TwoVoiceState : ChorusLines
{
    float wetLeft; // smoothed wet signals
    float wetRight;
    ParameterBlock<6> params;
};
static_assert (sizeof (TwoVoiceState) == 131288);

template <bool FourVoices>
struct Chorus
{
    using State = std::conditional_t<FourVoices, FourVoiceState, TwoVoiceState>;
    static constexpr const char* name = FourVoices ? "Chorus 4-voice" : "Chorus 2-voice";
    static constexpr int count = 6;
    static constexpr bool synced = false;
    static const EffectModuleParameter* rows() { return chorusParameters; }

    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        switch (index)
        {
            // The base delay in samples: 0 gives 880 and 1 gives about 3380, so the cap at the
            // line size is not reached for values from 0 to 1.
            case 1: w = std::min (16384.0f, (w * 56.689342f + 19.954649f) * 44.1f); break;
            case 2: w = FourVoices ? w * 0.35f + 0.1f : w * 0.8f + 0.2f; break;
            // Modulation depth from 8 to 520 samples. At the shortest base delay of 880 and an LFO
            // value of 1, the shortest tap is 880 * 0.35 - 520 * 0.52 = 37.6 samples. Raising the
            // depth or lowering the base delay can push that tap below zero.
            case 3: w = w * 512.0f + 8.0f; break;
            // The feedback limit depends on the tap sum: four taps at up to 0.2 total 0.8, while
            // the two-voice wet signal has a steady gain of 1 and allows 0.5. Both stay below 1,
            // so the echoes die away.
            case 4: w = FourVoices ? w * 0.2f : w * 0.5f; break;
            case 5:
                s.increment = lfoRateIncrement (w, 0.3f);
                s.left.increment = s.right.increment = s.increment;
                s.left.blockStep = s.right.blockStep = 64.0f * s.increment;
                break;
            default: break;
        }
    }

    static void beforeParameters (State& s)
    {
        // Reset does not set the shape, so it has to be in place before process first reads the
        // LFOs.
        s.left.shape = moduleSineShape;
        s.right.shape = moduleSineShape;
    }

    static void afterParameters (State& s)
    {
        reset (s);
        // The four-voice state has no such members, so this must be a compile-time branch.
        if constexpr (! FourVoices)
        {
            s.wetLeft = 0.0f;
            s.wetRight = 0.0f;
        }
    }

    static void reset (State& s)
    {
        resetDelayLine (s.leftLine, s.leftStorage, chorusLineSize);
        resetDelayLine (s.rightLine, s.rightStorage, chorusLineSize);
        s.left.increment = s.right.increment = s.increment;
        s.left.blockStep = s.right.blockStep = 64.0f * s.increment;
        s.left.phase = 0.0f;
        // A quarter cycle ahead of the left LFO; both use the same step, so the offset lasts.
        s.right.phase = 0.25f;
        s.modLeft = 0.0f;
        s.modRight = 0.0f;
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float g = s.params.smooth (0, c);
        const float h = s.params.smooth (1, c);
        const float a = s.params.smooth (2, c);
        const float w = s.params.smooth (3, c);
        const float f = s.params.smooth (4, c);
        // The LFOs are read once per block; the 0.995 smoothing below spreads each jump over many
        // frames, with about 73 percent of the old offset left after 64.
        const float vL = s.left.read();
        const float vR = s.right.read();
        const auto tapL = [&s] (float delay) { return readDelayTap (s.leftLine, delay); };
        const auto tapR = [&s] (float delay) { return readDelayTap (s.rightLine, delay); };

        for (int n = 0; n < moduleBlockFrames; ++n)
        {
            float& left = block[2 * n];
            float& right = block[2 * n + 1];
            const float inL = left;
            const float inR = right;
            if constexpr (FourVoices)
            {
                s.modLeft = s.modLeft * 0.995f + vL * (w * modulationScale);
                // Three taps read the channel's own line at shrinking fractions of the delay; the
                // fourth reads the other line with the modulation reversed. Both wet sums are
                // finished before either line is written, so all taps see the lines at the same
                // position.
                const float wetL = ((tapL (h + s.modLeft) + tapL (s.modLeft * 0.84f + h * 0.76f))
                                    + tapL (s.modLeft * 0.74f + h * 0.58f))
                                   + tapR (h * 0.35f - s.modLeft * 0.52f);
                s.modRight = s.modRight * 0.995f + w * modulationScale * vR;
                const float wetR = ((tapR (h + s.modRight) + tapR (s.modRight * 0.89f + h * 0.82f))
                                    + tapR (s.modRight * 0.76f + h * 0.52f))
                                   + tapL (h * 0.42f - s.modRight * 0.51f);
                writeDelaySample (s.leftLine, wetL * f + inL);
                // Reduces to dry + wet * a * g, so the dry signal keeps its full level at any mix.
                // Dry 1, wet 0.5, a 0.4 and g 0.5 give 1.1.
                left = (wetL * a + inL) * g + inL * (1.0f - g);
                writeDelaySample (s.rightLine, wetR * f + inR);
                right = (wetR * a + inR) * g + inR * (1.0f - g);
            }
            else
            {
                s.modLeft = s.modLeft * 0.995f + vL * (w * modulationScale);
                const float tapA = tapL (h + s.modLeft) * 0.7f;
                const float tapB = tapR (h * 0.75f - s.modLeft * 0.36f);
                // Takes 40 percent of the new tap sum and keeps 60 percent of the old value, which
                // dulls the wet signal and everything fed back from it.
                s.wetLeft = (tapB * 0.3f + tapA) * 0.4f + s.wetLeft * 0.6f;
                s.modRight = s.modRight * 0.995f + w * modulationScale * vR;
                const float tapC = tapR (h + s.modRight) * 0.7f;
                const float tapD = tapL (h * 0.73f - s.modRight * 0.3f);
                // The first write has to wait until tapD has read the left line, or that tap would
                // be one sample off from the others.
                writeDelaySample (s.leftLine, s.wetLeft * f + inL);
                left = (s.wetLeft * a + inL) * g + inL * (1.0f - g);
                s.wetRight = (tapD * 0.3f + tapC) * 0.4f + s.wetRight * 0.6f;
                writeDelaySample (s.rightLine, s.wetRight * f + inR);
                right = (s.wetRight * a + inR) * g + inR * (1.0f - g);
            }
        }
        if constexpr (! FourVoices)
        {
            // These values feed back into themselves and fade slowly in silence, so they are
            // guarded once per block rather than on each frame.
            s.wetLeft = denormalGuard (s.wetLeft);
            s.wetRight = denormalGuard (s.wetRight);
        }
        s.modLeft = denormalGuard (s.modLeft);
        s.modRight = denormalGuard (s.modRight);
        s.left.advance();
        s.right.advance();
    }
};
} // namespace

const EffectModuleDescriptor chorusFourVoiceModule = ModuleEntryPoints<Chorus<true>>::descriptor (chorusParameters, 0,
                                                                                                  noModuleGroups);
const EffectModuleDescriptor chorusTwoVoiceModule = ModuleEntryPoints<Chorus<false>>::descriptor (chorusParameters, 0,
                                                                                                  noModuleGroups);
