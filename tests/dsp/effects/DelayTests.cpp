// What is special to the delays with one buffer and two taps (tempo-synced, long, diffuser), the stereo delay
// and the ducking delay: echo positions in free and synced time, feedback decay, ping-pong, the ducking
// depth, and their texts.
#include "dsp/effects/delays/MorFX_Delay.h"
#include "dsp/effects/delays/MorFX_DuckDelay.h"
#include "dsp/effects/delays/MorFX_StereoDel.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;

namespace
{
template <typename Effect>
std::unique_ptr<Effect> made (float rate, std::initializer_list<Setting> settings, float bpm = 120.0f)
{
    auto effect = std::make_unique<Effect>();
    configure (*effect, rate, settings, bpm);
    takeChanges (*effect);
    return effect;
}

// The largest |sample| of one channel within +-2 frames of `frame`.
float levelAt (const Frames& frames, int channel, int frame)
{
    float level = 0.0f;
    for (int i = std::max (0, frame - 2); i <= frame + 2 && 2 * (std::size_t) i + 1 < frames.size(); ++i)
        level = std::max (level, std::fabs (frames[2 * (std::size_t) i + (std::size_t) channel]));
    return level;
}

std::string shown (const MorFX& effect, int index, float value)
{
    return display (effect, index, value);
}
} // namespace

// The first echo of an impulse comes a tap length later: free time as a share of the buffer, synced time as a
// division of the beat halved until it fits, Balance shortening one side.
TEST (Delays, EchoPositions)
{
    struct Case
    {
        const char* what;
        float bpm;
        std::initializer_list<Setting> settings;
        double leftSeconds, rightSeconds;
    };
    const double n = std::floor (44100.0 * 1.51) - 1.0; // the last frame of the buffer
    const double free = 0.999 * 0.25 + 0.001;
    const Case cases[] = {
        { "free, middle", 120.0f, { { 2, 0.5f } }, n * free / 44100.0, n * free / 44100.0 },
        { "free, balance 0 halves the left",
          120.0f,
          { { 2, 0.5f }, { 4, 0.0f } },
          0.5 * n * free / 44100.0,
          n * free / 44100.0 },
        { "free, balance 1 halves the right",
          120.0f,
          { { 2, 0.5f }, { 4, 1.0f } },
          n * free / 44100.0,
          0.5 * n * free / 44100.0 },
        { "1/4 at 120 bpm", 120.0f, { { 1, 1.0f }, { 2, 1.0f - 10.5f / 20.9f } }, 0.5, 0.5 },
        { "1/8 at 120 bpm", 120.0f, { { 1, 1.0f }, { 2, 1.0f - 13.5f / 20.9f } }, 0.25, 0.25 },
        { "8/4 at 60 bpm halved three times", 60.0f, { { 1, 1.0f }, { 2, 0.99f } }, 1.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        std::vector<Setting> settings (c.settings);
        settings.push_back ({ 0, 1.0f }); // wet only
        settings.push_back ({ 3, 0.0f });
        auto delay = std::make_unique<MorFX_Delay>();
        configure (*delay, 44100.0f, settings, c.bpm);
        Frames frames = impulse ((int) (1.2 * 44100.0));
        run (*delay, frames);
        const int left = (int) (c.leftSeconds * 44100.0), right = (int) (c.rightSeconds * 44100.0);
        EXPECT_EQ (firstFrameAbove (frames, 0.5f), std::min (left, right)) << c.what;
        EXPECT_NEAR (levelAt (frames, 0, left), 1.0f, 1e-4f) << c.what;
        EXPECT_NEAR (levelAt (frames, 1, right), 1.0f, 1e-4f) << c.what;
    }
}

// Each repeat is the previous one times 0.995 x Feedback (HF Damp at its top leaves the loop unfiltered); the
// long delay's buffer holds 4.01 seconds.
TEST (Delays, FeedbackDecayAndBufferLengths)
{
    for (float feedback : { 0.5f, 0.9f })
    {
        auto delay = made<MorFX_Delay> (48000.0f, { { 0, 1.0f }, { 2, 0.3f }, { 3, feedback }, { 5, 1.0f } });
        const int d = delay->getLeftDelayFrames();
        Frames frames = impulse (4 * d + 10);
        run (*delay, frames);
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR (levelAt (frames, 0, k * d), std::pow (0.995f * feedback, k - 1), 1e-4f) << feedback << " " << k;
    }
    EXPECT_EQ (made<MorFX_Delay> (44100.0f, {})->getBufferFrames(), (int) (44100.0f * 1.51f));
    EXPECT_EQ (made<MorFX_LongDel> (44100.0f, {})->getBufferFrames(), (int) (44100.0f * 4.01f));
    EXPECT_EQ (made<MorFX_Delay> (44100.0f, { { 5, 0.98f } })->getDampingCoefficient(), 1.0f);
    EXPECT_LT (made<MorFX_Delay> (44100.0f, { { 5, 0.5f } })->getDampingCoefficient(), 1.0f);
}

// A tempo too slow for any buffer (but one the tempo rule accepts) still ends the halving: the taps fit the
// buffer and the echoes stay finite.
TEST (Delays, VerySlowTempoStillFitsTheBuffer)
{
    auto delay = made<MorFX_Delay> (44100.0f, { { 1, 1.0f }, { 2, 0.99f } }, 1.0e-30f);
    EXPECT_GT (delay->getLeftDelayFrames(), 0);
    EXPECT_LT (delay->getLeftDelayFrames(), delay->getBufferFrames());
    Frames frames = noise (44100);
    run (*delay, frames);
    EXPECT_TRUE (allFinite (frames));
}

TEST (Delays, NamesTextsAndParsing)
{
    MorFX_Delay delay;
    MorFX_LongDel longDelay;
    MorFX_DiffuserDel diffuser;
    EXPECT_EQ (name (delay, -1), "Delay");
    EXPECT_EQ (name (longDelay, -1), "Long Delay");
    EXPECT_EQ (name (longDelay, -5), "Long Delay");
    EXPECT_EQ (name (diffuser, -1), "Diffuser Delay");
    EXPECT_EQ (name (diffuser, 6), "Diffusion");
    EXPECT_EQ (name (delay, 6), "");
    EXPECT_EQ (name (delay, 4), "Balance");
    EXPECT_EQ (name (delay, 3), "Feedback");

    // Free time shows the delay in force, whatever value is asked about.
    EXPECT_EQ (shown (delay, 2, 0.9f), "0.379 s");
    EXPECT_EQ (shown (longDelay, 2, -1.0f), "1.006 s");
    EXPECT_EQ (shown (delay, 4, 0.0f), "L x 0.50");
    EXPECT_EQ (shown (delay, 4, 1.0f), "R x 0.50");
    EXPECT_NEAR (delay.parseParameterText (2, "0.5"), std::sqrt ((0.5f / 1.51f - 0.001f) / 0.999f), 1e-6f);
    EXPECT_EQ (delay.parseParameterText (2, "0"), 0.0f);
    EXPECT_EQ (delay.parseParameterText (2, "abc"), 0.0f);
    delay.setParameter (1, 1.0f);
    EXPECT_EQ (shown (delay, 2, 1.0f - 10.5f / 20.9f), "1/4");
    EXPECT_EQ (delay.parseParameterText (2, "0.5"), 0.0f);
}

// Feedback below the middle crosses the channels: an echo of the left input comes back on the right, then
// on the left. Above the middle each channel repeats itself.
TEST (StereoDelay, PingPongAndStraightFeedback)
{
    struct Case
    {
        float feedback;
        int firstChannel, secondChannel;
        float secondLevel;
    };
    const Case cases[] = { { 0.0f, 1, 0, 0.99f }, { 1.0f, 0, 0, 0.99f } };
    for (const auto& c : cases)
    {
        auto delay = made<MorFX_StereoDel> (44100.0f, { { 0, 1.0f }, { 2, 0.3f }, { 3, c.feedback } });
        const int d = delay->getLeftDelayFrames();
        Frames frames = impulse (2 * d + 10, 1.0f, 0.0f);
        run (*delay, frames);
        EXPECT_NEAR (levelAt (frames, c.firstChannel, d), 1.0f, 1e-4f) << c.feedback;
        EXPECT_NEAR (levelAt (frames, 1 - c.firstChannel, d), 0.0f, 1e-4f) << c.feedback;
        EXPECT_NEAR (levelAt (frames, c.secondChannel, 2 * d), c.secondLevel, 1e-3f) << c.feedback;
    }
}

TEST (StereoDelay, BalanceLiftsTheShorterChannelAndTexts)
{
    auto delay = made<MorFX_StereoDel> (44100.0f, { { 3, 1.0f }, { 4, 1.0f } });
    EXPECT_NEAR (delay->getRightDelayFrames(), delay->getLeftDelayFrames() / 2, 1);
    EXPECT_NEAR (delay->getRightLoopGain(), std::sqrt (0.99f), 1e-5f);
    EXPECT_NEAR (delay->getLeftLoopGain(), 0.99f, 1e-5f);

    MorFX_StereoDel texts;
    EXPECT_EQ (name (texts, -1), "Stereo Delay");
    EXPECT_EQ (name (texts, 5), "HF Damp");
    EXPECT_EQ (shown (texts, 3, -1.0f), "L/R 50%");
    EXPECT_EQ (shown (texts, 3, 0.0f), "R/L 100%");
    EXPECT_EQ (shown (texts, 4, 1.0f), "R x 0.50");
    EXPECT_EQ (shown (texts, 2, -1.0f), "0.376 s");
}

// Depth 1 ducks the echoes away under a loud input; the middle leaves them alone; Depth 0 gates them shut
// while the input stays below the threshold.
TEST (DuckingDelay, DepthUnderALoudInput)
{
    const float rate = 48000.0f;
    struct Case
    {
        const char* what;
        float depth, amplitude;
        double lowest, highest; // wet level during the last half second, as a share of the undisturbed echo
    };
    const Case cases[] = {
        { "full duck, loud", 1.0f, 0.5f, 0.0, 0.01 },
        { "no duck, loud", 0.5f, 0.5f, 0.95, 1.05 },
        { "gate, loud", 0.0f, 0.5f, 0.95, 1.05 },
        { "gate, quiet", 0.0f, 0.01f, 0.0, 0.01 },
    };
    for (const auto& c : cases)
    {
        auto duck = made<MorFX_DuckDelay> (rate, { { 0, 1.0f }, { 2, 0.2f }, { 3, 0.0f }, { 7, c.depth } });
        Frames frames = sine ((int) (1.5f * rate), 440.0, rate, c.amplitude);
        run (*duck, frames, 256);
        // Mix 1: the echo alone at half level.
        const double echo = monoRms (frames, (int) rate, (int) (1.5f * rate)) / (c.amplitude * std::sqrt (2.0));
        EXPECT_GE (echo, c.lowest) << c.what;
        EXPECT_LE (echo, c.highest) << c.what;
    }
}

TEST (DuckingDelay, Texts)
{
    MorFX_DuckDelay duck;
    EXPECT_EQ (name (duck, -1), "Ducking Delay");
    EXPECT_EQ (name (duck, 5), "Lo Damp");
    EXPECT_EQ (name (duck, 10), "Release");
    EXPECT_EQ (shown (duck, 7, 0.3f), "Gate40%");
    EXPECT_EQ (shown (duck, 7, 0.7f), "Duck40%");
    EXPECT_EQ (shown (duck, 7, 0.5f), "Duck0%");
    EXPECT_EQ (shown (duck, 8, 0.005f), "Auto");
    EXPECT_EQ (shown (duck, 8, 0.5f), "-18.1 dB");
    EXPECT_EQ (shown (duck, 6, 1.0f), "0 %");
}
