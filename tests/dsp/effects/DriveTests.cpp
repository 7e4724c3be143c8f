// What is special to the drive effects: harmonics that grow with the drive, a mix of 0 that passes the block
// untouched, the bit reducer's quantisation step, the waveshaper's envelope, and the tube drive's paths.
#include "dsp/effects/drive/DriveFamily.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;

namespace
{
// Amplitude of the component at `hz` in the left channel over frames [from, from + count).
double amplitudeAt (const Frames& frames, int from, int count, double hz, double rate)
{
    double re = 0.0, im = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double x = frames[2 * (std::size_t) (from + i)];
        re += x * std::cos (2.0 * M_PI * hz * i / rate);
        im += x * std::sin (2.0 * M_PI * hz * i / rate);
    }
    return 2.0 * std::hypot (re, im) / count;
}

// Share of the output in harmonics 2..8 of a 200 Hz sine (relative to the fundamental).
template <typename Effect>
double harmonicShare (std::vector<Setting> settings, float level = 0.3f)
{
    const float rate = 48000.0f;
    auto effect = made<Effect> (rate, settings);
    const int count = (int) rate;
    Frames frames = sine (count, 200.0, rate, level);
    run (*effect, frames, 256);
    const int window = 24000; // 100 periods
    double harmonics = 0.0;
    for (int h = 2; h <= 8; ++h)
        harmonics += std::pow (amplitudeAt (frames, count - window, window, 200.0 * h, rate), 2.0);
    return std::sqrt (harmonics) / amplitudeAt (frames, count - window, window, 200.0, rate);
}
} // namespace

// More drive, more harmonics: each drive's share of harmonics 2 to 8 rises with its Drive (fully wet).
TEST (Drives, HarmonicsRiseWithDrive)
{
    struct Case
    {
        const char* name;
        double (*share) (std::vector<Setting>, float);
        std::vector<Setting> settings;
    };
    const Case cases[] = {
        { "overdrive", &harmonicShare<MorFX_Overdrive>, { { 0, 1.0f }, { 3, 0.3f }, { 4, 0.8f } } },
        { "distortion", &harmonicShare<MorFX_Distort>, { { 0, 1.0f }, { 3, 0.5f }, { 4, 0.8f }, { 5, 0.5f } } },
        { "tube drive, soft", &harmonicShare<MorFX_TubeDrive>, { { 0, 1.0f }, { 3, 1.0f }, { 5, 1.0f }, { 6, 0.0f } } },
        { "tube drive, hard", &harmonicShare<MorFX_TubeDrive>, { { 0, 1.0f }, { 3, 0.0f }, { 5, 1.0f }, { 6, 0.0f } } },
    };
    for (const auto& c : cases)
    {
        double previous = -1.0;
        for (float drive : { 0.1f, 0.5f, 0.9f })
        {
            auto settings = with (c.settings, 2, drive);
            const double share = c.share (settings, 0.3f);
            EXPECT_GT (share, previous + 0.01) << c.name << " drive " << drive;
            previous = share;
        }
    }
}

// Mix at exactly 0: the overdrive, the distortion, the waveshaper and the bit reduction pass the block bit for
// bit.
TEST (Drives, MixZeroPassesTheBlockUntouched)
{
    for (unsigned int id : { 100u, 101u, 102u, 105u })
    {
        auto effect = makeConfigured ({ id, "", { { 0, 0.0f }, { 2, 1.0f }, { 4, 1.0f } }, 0.1 }, 44100.0f);
        Frames frames = noise (4410, 0.7f);
        const Frames input = frames;
        run (*effect, frames);
        EXPECT_EQ (frames, input) << id;
    }
}

// Overdrive with Bias 0 on silence: the shaper's static offset cancels, nothing comes out.
TEST (Overdrive, SilentInputGivesNoOffset)
{
    auto drive = made<MorFX_Overdrive> (44100.0f, { { 0, 1.0f }, { 3, 0.0f }, { 4, 1.0f } });
    Frames frames = silence (4410);
    run (*drive, frames);
    EXPECT_LT (peak (frames, 0, 4410), 1.0e-6f);
    EXPECT_EQ (display (*drive, 3, 0.0f), "-100 %");
}

TEST (Distortion, ToneMiddlePassesAndDisplays)
{
    auto distortion = made<MorFX_Distort> (44100.0f, { { 5, 0.5f } });
    EXPECT_EQ (distortion->getToneCoefficient(), 1.0f);
    EXPECT_FALSE (distortion->isToneHigh());
    auto bright = made<MorFX_Distort> (44100.0f, { { 5, 0.8f } });
    EXPECT_TRUE (bright->isToneHigh());
    EXPECT_EQ (display (*bright, 5, 1.0f), "+100 %");
}

// The tube drive in mono mode sends the processed left channel to both sides; Gain counts only for instances
// created with tag 7.
TEST (TubeDrive, MonoPathAndTaggedGain)
{
    const float rate = 44100.0f;
    auto mono = made<MorFX_TubeDrive> (rate, { { 7, 0.0f } });
    Frames frames = sine (4410, 300.0, rate, 0.3f);
    for (std::size_t i = 1; i < frames.size(); i += 2)
        frames[i] = 0.9f;
    run (*mono, frames);
    for (int i = 0; i < 4410; ++i)
        ASSERT_EQ (frames[2 * (std::size_t) i], frames[2 * (std::size_t) i + 1]) << i;

    const auto level = [rate] (int tag, float gain)
    {
        auto drive = made<MorFX_TubeDrive> (rate, { { 8, gain } }, measureBpm, tag);
        Frames out = sine ((int) rate, 300.0, rate, 0.3f);
        run (*drive, out);
        return peak (out, (int) (0.5f * rate), (int) rate);
    };
    EXPECT_FLOAT_EQ (level (0, 0.2f), level (0, 0.9f));
    EXPECT_NEAR (level (7, 0.9f) / level (7, 0.45f), 4.0, 0.05);
    EXPECT_EQ (display (*mono, 3, 0.7f), "Soft");
}

// The bit reducer's held values lie on its quantisation grid: a step of 2^(c - 20) in linear mode, c = 6 +
// floor (10.9 Depth) (nothing cut at Depth 0.1 or below); compand mode cuts the mantissa, a step that follows
// the level.
TEST (BitReduction, QuantisationStep)
{
    struct Case
    {
        float depth;
        double step;
    };
    const Case cases[] = { { 0.05f, std::ldexp (1.0, -20) },
                           { 0.3f, std::ldexp (1.0, 9 - 20) },
                           { 0.5f, std::ldexp (1.0, 11 - 20) },
                           { 1.0f, std::ldexp (1.0, 16 - 20) } };
    for (const auto& c : cases)
    {
        auto degrade = made<MorFX_Degrade> (44100.0f, { { 0, 1.0f }, { 2, 1.0f }, { 3, c.depth }, { 4, 1.0f } });
        EXPECT_EQ (degrade->getHoldFrames(), 1);
        for (float x : { -0.73f, -0.2f, 0.013f, 0.31f, 0.9f })
        {
            const double q = degrade->quantise (x);
            const double onGrid = (q + 12.5 - 8.0) / c.step;
            EXPECT_NEAR (onGrid, std::round (onGrid), 1.0e-3) << c.depth << " " << x;
            EXPECT_LE (std::fabs (q - x), c.step + 1.0e-4) << c.depth << " " << x;
        }
        // A steady input settles on its quantised value.
        Frames frames (2 * 2000, 0.31f);
        run (*degrade, frames);
        EXPECT_NEAR (frames[2 * 1999], degrade->quantise (0.31f), 1.0e-6) << c.depth;
    }
    auto compand = made<MorFX_Degrade> (44100.0f, { { 3, 1.0f }, { 5, 1.0f } });
    EXPECT_NEAR (compand->quantise (0.3f), 0.125f, 1.0e-6f); // the mantissa and the lowest exponent bit cleared
    EXPECT_EQ (display (*compand, 3, 1.0f), "6 bit");
    EXPECT_EQ (display (*compand, 5, 1.0f), "Compand");
    auto fast = made<MorFX_Degrade> (44100.0f, { { 2, 1.0f } });
    EXPECT_EQ (display (*fast, 2, 0.0f), "66150 Hz");
}

// On silence the waveshaper's envelope settles at 0.01 and nothing comes out; at its slowest Rate (an envelope
// coefficient below a float's resolution near 1) it still starts from that floor and stays finite.
TEST (Waveshaper, EnvelopeFloorAndSlowRate)
{
    for (float rate : { 0.5f, 1.0f })
    {
        auto shaper = made<MorFX_Waveshaper> (44100.0f, { { 0, 1.0f }, { 3, rate }, { 4, 1.0f } });
        Frames quiet = silence (44100);
        run (*shaper, quiet);
        EXPECT_EQ (peak (quiet, 0, 44100), 0.0f);
        EXPECT_NEAR (shaper->getEnvelope(), 0.01f, 1.0e-4f);
        Frames loud = sine (44100, 440.0, 44100.0, 0.8f);
        run (*shaper, loud);
        EXPECT_TRUE (allFinite (loud)) << rate;
        EXPECT_LT (peak (loud, 0, 44100), 2.0f) << rate;
    }
}
