#include "dsp/effects/MorFXFactory.h"
#include "dsp/effects/reverbs/MorFX_SpringReverb.h"
#include "dsp/effects/reverbs/SpringKernels.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <utility>

using namespace effect_test;

namespace
{
std::unique_ptr<MorFX_SpringReverb> makeReverb (float rate, std::initializer_list<Setting> settings = {})
{
    auto reverb = std::make_unique<MorFX_SpringReverb>();
    configure (*reverb, rate, settings);
    return reverb;
}

// Decay of the mono sum in dB per second between two half-second windows starting at t0 and t1.
double decayPerSecond (const Frames& out, float rate, double t0, double t1)
{
    const int w = static_cast<int> (0.5 * rate);
    const int a = static_cast<int> (t0 * rate), b = static_cast<int> (t1 * rate);
    return 20.0 * std::log10 (monoRms (out, a, a + w) / monoRms (out, b, b + w)) / (t1 - t0);
}
} // namespace

TEST (SpringReverb, NamesAndDisplays)
{
    MorFX_SpringReverb reverb;
    struct Case
    {
        int index;
        const char* name;
        float value;
        const char* display;
    };
    const Case cases[] = {
        { 0, "Pre Delay", 0.5f, "125 ms" },
        { 0, "Pre Delay", -1.0f, "0 ms" },
        { 1, "Time", 0.0f, "1.00 s" },
        { 1, "Time", 0.5f, "3.16 s" },
        { 1, "Time", 1.0f, "10.00 s" },
        { 2, "Low Cut", 0.0f, "20 Hz" },
        { 2, "Low Cut", 0.5f, "141 Hz" },
        { 2, "Low Cut", 1.0f, "1000 Hz" },
        { 3, "Diffusion", 0.25f, "25 %" },
        { 4, "Width", 1.0f, "100 %" },
        { 5, "Mix", 0.5f, "50 %" },
        { 5, "Mix", -1.0f, "0 %" },
        { 6, "", 0.5f, "" },
        { 11, "", 1.0f, "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (name (reverb, c.index), c.name) << c.index;
        EXPECT_EQ (display (reverb, c.index, c.value), c.display) << c.index << " at " << c.value;
    }

    // Kinds 1, 2, 3, 4 then 0: "Time" is a switch; typed Low Cut and Pre Delay read in the units they show.
    EXPECT_TRUE (reverb.isSwitch (1));
    EXPECT_FALSE (reverb.isSwitch (0));
    EXPECT_EQ (reverb.parseParameterText (1, "OFF"), 0.0f);
    EXPECT_EQ (reverb.parseParameterText (2, "1"), 0.0f) << "below 20 Hz";
    EXPECT_EQ (display (reverb, 2, reverb.parseParameterText (2, "141 Hz")), "141 Hz");
    EXPECT_EQ (display (reverb, 0, reverb.parseParameterText (0, "40")), "40 ms");

    reverb.setParameter (3, 0.7f);
    reverb.setParameter (1, 0.2f);
    EXPECT_EQ (reverb.getParameter (3), 0.7f) << "Time keeps the stored Diffusion";
}

TEST (SpringReverb, DefaultsPassInputUnchanged)
{
    std::unique_ptr<MorFX> reverb (createMorFX (18, nullptr, 0));
    reverb->setSampleRate (44100.0f);
    const auto input = noise (4096);
    auto out = input;
    run (*reverb, out);
    EXPECT_EQ (out, input);
}

// The output is wet * W + dry * input, where the mono sum of W does not depend on Mix or Width.
TEST (SpringReverb, WetAndDryGainsFollowMixAndWidth)
{
    constexpr float rate = 44100.0f;
    const auto input = noise (22050);
    auto reference = input;
    run (*makeReverb (rate, { { 5, 1.0f } }), reference); // wet 0.2, dry 0

    struct Case
    {
        float mix, width, wet, dry;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 1.0f },   { 0.25f, 0.0f, 0.025f, 0.9375f },    { 0.5f, 0.0f, 0.1f, 0.75f },
        { 1.0f, 1.0f, 0.165f, 0.0f }, { 0.75f, 0.5f, 0.136875f, 0.4375f },
    };
    for (const auto& c : cases)
    {
        auto out = input;
        run (*makeReverb (rate, { { 4, c.width }, { 5, c.mix } }), out);
        double worst = 0.0;
        for (std::size_t i = 0; i < out.size(); i += 2)
        {
            const double expected = (reference[i] + reference[i + 1]) / 0.2 * c.wet + (input[i] + input[i + 1]) * c.dry;
            worst = std::max (worst, std::abs (out[i] + out[i + 1] - expected));
        }
        EXPECT_LT (worst, 1e-4) << "mix " << c.mix << " width " << c.width;
    }
}

TEST (SpringReverb, TimeSetsTheDecay)
{
    constexpr float rate = 44100.0f;
    // dB per second: about 60 dB in 1.3 s at the shortest time, in 5.5 s at the longest.
    struct Case
    {
        float time;
        double minDecay, maxDecay;
    };
    const Case cases[] = { { 0.0f, 30.0, 70.0 }, { 1.0f, 5.0, 18.0 } };
    for (const auto& c : cases)
    {
        auto out = noise (static_cast<int> (3.0f * rate), 0.0f);
        const auto burst = noise (2205);
        std::copy (burst.begin(), burst.end(), out.begin());
        run (*makeReverb (rate, { { 1, c.time }, { 5, 1.0f } }), out);
        const double decay = decayPerSecond (out, rate, 0.5, 1.5);
        EXPECT_GT (decay, c.minDecay) << c.time;
        EXPECT_LT (decay, c.maxDecay) << c.time;
    }
}

TEST (SpringReverb, TailRunsWhileSoundingThenForTheTailLength)
{
    constexpr float rate = 44100.0f;
    constexpr int block = 512;
    auto reverb = makeReverb (rate, { { 5, 1.0f } });

    auto burst = noise (block);
    run (*reverb, burst, block);

    const auto tail = runSilentTail (*reverb, block, block, 60 * static_cast<int> (rate));
    ASSERT_GT (tail.untouchedAt, 0) << "the tail never ended";
    EXPECT_GT (tail.lastSounding, static_cast<int> (rate)) << "the reverb rang on after the input stopped";
    EXPECT_GE (tail.untouchedAt, tail.lastSounding + 200000 - block);
    EXPECT_LE (tail.untouchedAt, tail.lastSounding + 200000 + 2 * block);
}

TEST (SpringReverb, SilenceInGivesSilenceOut)
{
    auto reverb = makeReverb (48000.0f, { { 1, 1.0f }, { 5, 1.0f } });
    auto out = silence (48000);
    run (*reverb, out);
    EXPECT_LT (monoRms (out, 0, 48000), 1e-6);
}

TEST (SpringReverb, BadInputLeavesOutputFiniteAndTheReverbWorking)
{
    const float bad[] = { std::nanf (""), INFINITY, -INFINITY, 1e30f, -3e38f };
    for (const float x : bad)
    {
        auto reverb = makeReverb (44100.0f, { { 1, 1.0f }, { 5, 0.5f } });
        auto out = noise (8192);
        for (int i = 100; i < 200; ++i)
            out[static_cast<std::size_t> (i)] = x;
        run (*reverb, out);
        EXPECT_TRUE (allFinite (out)) << x;

        auto after = noise (8192);
        run (*reverb, after);
        EXPECT_TRUE (allFinite (after)) << x;
        EXPECT_GT (monoRms (after, 0, 8192), 0.01) << x;
    }

    // Parameter values outside 0..1 and odd rates keep the effect finite too.
    auto reverb = makeReverb (0.0f, { { 0, 7.0f }, { 1, 5.0f }, { 3, -2.0f }, { 5, std::nanf ("") } });
    auto out = noise (44100);
    run (*reverb, out);
    EXPECT_TRUE (allFinite (out));
}

// At every rate the convolution runs near 15 kHz with the kernel that fits, the pre-delay is a quarter
// second at most and nothing reads or writes outside the lines.
TEST (SpringReverb, SampleRates)
{
    struct Case
    {
        float rate;
        int factor, kernelLength;
    };
    const Case cases[] = {
        { 44100.0f, 3, 244 }, { 48000.0f, 3, 266 }, { 88200.0f, 6, 244 }, { 96000.0f, 6, 266 }, { 192000.0f, 12, 266 },
    };
    auto reverb = makeReverb (44100.0f, { { 1, 1.0f }, { 3, 1.0f }, { 5, 1.0f } });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const int second = static_cast<int> (c.rate);
        reverb->setParameter (0, 0.0f);
        reverb->setSampleRate (c.rate);
        EXPECT_EQ (reverb->getDecimationFactor(), c.factor);
        EXPECT_EQ (reverb->getKernelLength(), c.kernelLength);

        auto direct = impulse (second / 2);
        run (*reverb, direct);
        const int directOnset = firstFrameAbove (direct, 1e-4f);

        reverb->setParameter (0, 1.0f);
        reverb->setSampleRate (c.rate);
        auto delayed = impulse (second);
        run (*reverb, delayed);
        const int delayedOnset = firstFrameAbove (delayed, 1e-4f);
        EXPECT_NEAR (delayedOnset - directOnset, static_cast<int> (0.25f * c.rate), 2 * c.factor + 2);

        // Noise for longer than every line, at the longest settings.
        auto out = noise (2 * second);
        run (*reverb, out, 1024);
        EXPECT_TRUE (allFinite (out));
        EXPECT_GT (monoRms (out, second, 2 * second), 0.01);
    }
}

// The 244-tap kernel plays at 14.7 kHz (44.1 and 88.2 kHz hosts), the 266-tap one at 16 kHz (48, 96 and 192 kHz):
// heard at their rates they are one spring, its resonance at the same pitch and each band of its response about as
// loud. (A pair whose chirps had the same period in taps rang 8 % lower and 3 dB quieter below 1 kHz at 44.1 kHz.)
TEST (SpringReverb, ItsTwoKernelsSoundAlikeAtTheirRates)
{
    const auto response = [] (const float* taps, int length, double rate, double hz)
    {
        std::complex<double> sum;
        for (int k = 0; k < length; ++k)
            sum += (double) taps[k] * std::polar (1.0, -2.0 * 3.141592653589793 * hz * k / rate);
        return std::norm (sum);
    };
    struct Kernel
    {
        const float* taps;
        int length;
        double rate;
    };
    const Kernel kernels[] = { { springKernel244, 244, 44100.0 / 3.0 }, { springKernel266, 266, 48000.0 / 3.0 } };
    double peakHz[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        double strongest = 0.0;
        for (double hz = 100.0; hz < 7000.0; hz += 5.0)
            if (const double power = response (kernels[i].taps, kernels[i].length, kernels[i].rate, hz); power > strongest)
            {
                strongest = power;
                peakHz[i] = hz;
            }
    }
    EXPECT_NEAR (peakHz[0] / peakHz[1], 1.0, 0.02) << peakHz[0] << " Hz against " << peakHz[1] << " Hz";

    const std::pair<double, double> bands[] = {
        { 100, 500 }, { 500, 1000 }, { 1000, 2000 }, { 2000, 3000 }, { 3000, 5000 }
    };
    for (const auto& [low, high] : bands)
    {
        double power[2] = {};
        for (int i = 0; i < 2; ++i)
            for (double hz = low; hz < high; hz += 10.0)
                power[i] += response (kernels[i].taps, kernels[i].length, kernels[i].rate, hz);
        EXPECT_NEAR (10.0 * std::log10 (power[0] / power[1]), 0.0, 2.0) << low << " to " << high << " Hz";
    }
}

// A pre-delay change fades the wet signal out, switches and fades it back in; a change of 0.001 or less
// is only stored.
TEST (SpringReverb, PreDelayChanges)
{
    constexpr float rate = 44100.0f;
    struct Case
    {
        float newValue;
        bool changesSound;
    };
    const Case cases[] = { { 0.2005f, false }, { 0.4f, true } };
    for (const auto& c : cases)
    {
        auto steady = makeReverb (rate, { { 0, 0.2f }, { 5, 1.0f } });
        auto changed = makeReverb (rate, { { 0, 0.2f }, { 5, 1.0f } });
        auto a = noise (22050), b = a;
        run (*steady, a);
        run (*changed, b);

        changed->setParameter (0, c.newValue);
        EXPECT_EQ (changed->getParameter (0), c.newValue);
        auto a2 = noise (4410, 0.3f), b2 = a2;
        run (*steady, a2);
        run (*changed, b2);
        EXPECT_EQ (a2 == b2, ! c.changesSound) << c.newValue;
        if (c.changesSound)
        {
            EXPECT_LT (monoRms (b2, 3000, 4410), 0.1 * monoRms (a2, 3000, 4410)) << "the wet signal fades out";
        }
    }
}

// With its settings held, the reverb renders the same samples whatever the block size: a block runs in passes
// over stretches of frames (the input and the tank four frames at a time), and those give what frame by frame
// gives. Rates where the tank's output taps lie closer than a stretch, and pre-delays of none or a few frames
// (read within the four frames just written), are among the cases.
TEST (SpringReverb, HeldSettingsRenderTheSameInAnyBlockSize)
{
    for (const float rate : { 22050.0f, 48000.0f, 96000.0f })
        for (const float preDelayFrames : { 0.0f, 2.5f, 4800.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, pre-delay " << preDelayFrames << " frames");
            const Frames input = noise (static_cast<int> (1.5f * rate));
            const float preDelay = preDelayFrames / (0.25f * rate);
            const auto rendered = [rate, preDelay, &input] (int block)
            {
                auto reverb = made<MorFX_SpringReverb> (
                    rate, { { 0, preDelay }, { 1, 0.8f }, { 2, 0.3f }, { 3, 0.7f }, { 4, 0.6f }, { 5, 0.8f } });
                Frames out = input;
                run (*reverb, out, block);
                return out;
            };
            const Frames frameByFrame = rendered (1);
            for (const int block : { 5, 128, 333, 4096 })
            {
                const Frames out = rendered (block);
                std::size_t differing = 0;
                for (std::size_t i = 0; i < out.size(); ++i)
                    differing += out[i] != frameByFrame[i] ? 1 : 0;
                EXPECT_EQ (differing, 0u) << "blocks of " << block;
            }
        }
}

// A setting changed after every glide has come to rest reaches the output: once its glide has ended, the reverb
// renders what one given the setting from the start renders (the mix and the width set the output's gains alone,
// so both have fed their lines alike). Host-sized blocks of 32 frames.
TEST (SpringReverb, SettingsChangedAtRestTakeEffect)
{
    constexpr float rate = 44100.0f;
    constexpr int block = 32;
    struct Case
    {
        int index;
        float before, after, other;
    };
    // The mix from dry alone to wet alone, at width 0.5; the width from 0 to 1, at mix 0.8.
    const Case cases[] = { { 5, 0.0f, 1.0f, 0.5f }, { 4, 0.0f, 1.0f, 0.8f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const int otherIndex = c.index == 5 ? 4 : 5;
        const Frames input = noise (static_cast<int> (rate));
        const std::size_t changeAt = 2 * static_cast<std::size_t> (0.3f * rate / block) * block;

        Frames reference = input;
        run (*makeReverb (rate, { { c.index, c.after }, { otherIndex, c.other } }), reference, block);

        auto reverb = makeReverb (rate, { { c.index, c.before }, { otherIndex, c.other } });
        Frames early (input.begin(), input.begin() + static_cast<std::ptrdiff_t> (changeAt));
        Frames late (input.begin() + static_cast<std::ptrdiff_t> (changeAt), input.end());
        run (*reverb, early, block);
        reverb->setParameter (c.index, c.after);
        run (*reverb, late, block);

        // The largest difference from the reference over [from, to) of a stretch of output that starts at `start`.
        const auto largestDifference =
            [&reference] (const Frames& out, std::size_t start, std::size_t from, std::size_t to)
        {
            float largest = 0.0f;
            for (std::size_t i = from; i < to; ++i)
                largest = std::max (largest, std::abs (out[i - start] - reference[i]));
            return largest;
        };
        EXPECT_GT (largestDifference (early, 0, 0, changeAt), 0.05f) << "the settings sound different before";
        // The last 0.2 s, some 0.5 s after the change: the glide (a thousandth of its distance a frame) has ended.
        const std::size_t tail = 2 * static_cast<std::size_t> (0.2f * rate);
        EXPECT_LT (largestDifference (late, changeAt, input.size() - tail, input.size()), 1.0e-6f);
    }
}

// A longer time set while every glide holds still, after the sound has passed in, lengthens the decay of what
// follows as it would have from the start (the wet gain does not move with it). Host-sized blocks of 32 frames.
TEST (SpringReverb, TimeChangedAtRestSetsTheDecay)
{
    constexpr float rate = 44100.0f;
    constexpr int block = 32;
    auto reverb = makeReverb (rate, { { 1, 0.0f }, { 5, 1.0f } });
    Frames start = noise (static_cast<int> (0.3f * rate), 0.0f);
    const auto burst = noise (2205);
    std::copy (burst.begin(), burst.end(), start.begin());
    run (*reverb, start, block);

    reverb->setParameter (1, 1.0f);
    Frames after = noise (static_cast<int> (2.5f * rate), 0.0f);
    run (*reverb, after, block);
    // About 60 dB in 5.5 s at the longest time; the shortest would give 30 dB a second or more.
    const double decay = decayPerSecond (after, rate, 0.5, 1.5);
    EXPECT_GT (decay, 5.0);
    EXPECT_LT (decay, 18.0);
}
