// What is special to the delays with one buffer and two taps (tempo-synced, long, diffuser), the stereo delay
// and the ducking delay: echo positions in free and synced time, feedback decay, ping-pong, the ducking
// depth, and their texts.
#include "dsp/effects/delays/MorFX_Delay.h"
#include "dsp/effects/delays/LineDelayFamily.h"
#include "dsp/effects/delays/MorFX_TapeDel.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;

namespace
{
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

// The Diffuser Delay's sections pass every frequency at full level, and each tap's delay counts them in: an
// impulse comes back with all its energy, spread from the tap's length less the sections' on, never before.
TEST (Delays, DiffuserEchoKeepsTheImpulseEnergyFromTheTapLessItsSections)
{
    const float rate = 44100.0f;
    for (float diffusion : { 0.0f, 0.5f, 1.0f })
        for (float balance : { 0.5f, 0.1f })
        {
            auto diffuser = made<MorFX_DiffuserDel> (
                rate, { { 0, 1.0f }, { 2, 0.5f }, { 3, 0.0f }, { 4, balance }, { 6, diffusion } });
            Frames frames = silence ((int) (3.0f * rate));
            frames[0] = frames[1] = 1.0f;
            run (*diffuser, frames);

            const int left = diffuser->getLeftDelayFrames(), right = diffuser->getRightDelayFrames();
            const auto lengths = DiffuserSections::lengthsFor (diffusion, std::min (left, right));
            const int first = left - DiffuserSections::totalOf (lengths);
            double energy = 0.0, early = 0.0;
            for (int i = 0; i < (int) frames.size() / 2; ++i)
            {
                const double x = frames[2 * (std::size_t) i];
                (i < first ? early : energy) += x * x;
            }
            EXPECT_LT (early, 1.0e-10) << diffusion << " " << balance;
            EXPECT_NEAR (energy, 1.0, 1.0e-3) << diffusion << " " << balance;
            EXPECT_NEAR (std::fabs (frames[2 * (std::size_t) first]), 0.0625f, 1.0e-4f) << diffusion << " " << balance;
        }
}

// A switch of Sync at the Diffuser Delay's own settings moves both taps and the sections' lengths with them.
// Moving an all-pass section's reads leaves its memory out of step with its new length, and the echoes swelled
// to 2.8 times their steady level (+8.9 dB in the largest sample step) for about a tenth of a second; old
// sections that heard the tone at the new tap's phase rang up as well (+3.1 dB). With the old sections on the
// old taps cross-faded to the new ones, the output stays within 1.5 times the steady level and under 3 dB above
// its steady sample step, without a click.
TEST (Delays, DiffuserSyncSwitchNeitherSwellsNorClicks)
{
    const EffectRow defaults { 16, "Diffuser Delay", {}, 3.0 };
    struct Case
    {
        float rate;
        int block;
    };
    for (const Case c : { Case { 44100.0f, 256 }, Case { 48000.0f, 128 }, Case { 96000.0f, 256 } })
        for (const auto& [from, to] : { std::pair { 0.0f, 1.0f }, std::pair { 1.0f, 0.0f } })
        {
            const auto m = measureStep (defaults, MorFX_Delay::syncParameter, from, to, c.rate, c.block);
            EXPECT_LE (m.transientRatio, transientLimit) << from << " -> " << to << " at " << c.rate;
            EXPECT_LT (20.0 * std::log10 (m.stepRatio), 3.0) << from << " -> " << to << " at " << c.rate;
            EXPECT_LE (m.clickExcess, clickLimit) << from << " -> " << to << " at " << c.rate;
        }
}

// A host's automation of Delay or Balance, a new value every block, keeps the Diffuser Delay's sections handing
// over one after another while the taps move on under them: no hand-over may let a tap move under sections that
// are still heard, so the tone passes without a click (against the steady sound of every setting on the way).
TEST (Delays, DiffuserAutomationRampsDoNotClick)
{
    const EffectRow defaults { 16, "Diffuser Delay", {}, 3.0 };
    const float rate = 48000.0f;
    const int block = 128;
    for (const int index : { (int) MorFX_Delay::delayParameter, (int) MorFX_Delay::balanceParameter })
    {
        constexpr float from = 0.3f, to = 0.7f;
        const int rampAt = (int) (1.5f * rate) / block * block, rampBlocks = (int) (0.5f * rate) / block;
        const int total = rampAt + (rampBlocks + 1) * block + (int) rate;
        auto effect = makeConfigured ({ defaults.id, defaults.name, with ({}, index, from), defaults.tailSeconds }, rate);
        Frames frames = sineWithCrestAt (total, rate, rampAt);
        for (int start = 0, k = 0; start < total; start += block)
        {
            if (start >= rampAt && k < rampBlocks)
                effect->setParameter (index, from + (to - from) * (float) ++k / (float) rampBlocks);
            bool silent = false;
            effect->process (frames.data() + 2 * start, std::min (block, total - start), 0.0, &silent);
        }
        float steadyStep = 0.0f;
        for (int k = 0; k <= glideSettings; ++k)
            steadyStep = std::max (
                steadyStep,
                steadySoundAt (defaults, index, from + (to - from) * (float) k / glideSettings, rate, block).step);
        EXPECT_LE (stepExcess (frames, rampAt, total, steadyStep, rate), clickLimit) << "parameter " << index;
    }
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

// Heads 1 and 2 play hard right and left at their shares of the tape length; a synced length longer than the
// tape is halved until it fits.
TEST (TapeDelay, HeadPositions)
{
    const float rate = 44100.0f;
    struct Case
    {
        const char* what;
        float bpm;
        std::initializer_list<Setting> settings;
        double tapeSeconds, head1Share, head2Share;
    };
    const Case cases[] = {
        { "defaults: every head at 12.5 %", 120.0f, {}, 2.95 * 0.25 + 0.05, 0.125, 0.125 },
        { "head 1 at the end", 120.0f, { { 5, 1.0f } }, 2.95 * 0.25 + 0.05, 1.0, 0.125 },
        { "head 2 half way", 120.0f, { { 6, 3.0f / 7.0f } }, 2.95 * 0.25 + 0.05, 0.125, 0.5 },
        { "delay 0 is 50 ms", 120.0f, { { 2, 0.0f }, { 5, 1.0f } }, 0.05, 1.0, 0.125 },
        { "8/4 at 60 bpm halved twice", 60.0f, { { 1, 1.0f }, { 2, 0.99f }, { 5, 1.0f } }, 2.0, 1.0, 0.125 },
    };
    for (const auto& c : cases)
    {
        std::vector<Setting> settings (c.settings);
        settings.push_back ({ 0, 1.0f });
        settings.push_back ({ 3, 0.0f });
        auto tape = std::make_unique<MorFX_TapeDel>();
        configure (*tape, rate, settings, c.bpm);
        takeChanges (*tape);
        const int head1 = (int) (c.head1Share * c.tapeSeconds * rate);
        const int head2 = (int) (c.head2Share * c.tapeSeconds * rate);
        EXPECT_NEAR (tape->getHeadDelayFrames (0), head1, 1) << c.what;
        EXPECT_NEAR (tape->getHeadDelayFrames (1), head2, 1) << c.what;

        // The click comes once the wow line has taken its first delay (it starts a whole line long).
        const int at = 1000;
        Frames frames = silence (at + std::max (head1, head2) + 100);
        frames[2 * at] = frames[2 * at + 1] = 1.0f;
        run (*tape, frames);
        // Right from head 1, left from head 2; the record path smears the click over a few frames.
        const Frames right = [&]
        {
            Frames r = frames;
            for (std::size_t i = 0; i < r.size(); i += 2)
                r[i] = 0.0f;
            return r;
        }();
        const Frames left = [&]
        {
            Frames l = frames;
            for (std::size_t i = 1; i < l.size(); i += 2)
                l[i] = 0.0f;
            return l;
        }();
        EXPECT_NEAR (firstFrameAbove (right, 0.02f, at + 1), at + head1, 3) << c.what;
        EXPECT_NEAR (firstFrameAbove (left, 0.02f, at + 1), at + head2, 3) << c.what;
    }
}

TEST (TapeDelay, Texts)
{
    MorFX_TapeDel tape;
    EXPECT_EQ (name (tape, -1), "Tape Delay");
    EXPECT_EQ (name (tape, 4), "Vintage");
    EXPECT_EQ (name (tape, 8), "Head 4");
    EXPECT_EQ (name (tape, 10), "Vol 3+4");
    EXPECT_EQ (shown (tape, 5, 0.0f), "12.5 %");
    EXPECT_EQ (shown (tape, 2, -1.0f), "0.788 s");
    tape.setParameter (2, 1.0f);
    EXPECT_EQ (shown (tape, 2, -1.0f), "3.000 s");
    EXPECT_NEAR (tape.parseParameterText (2, "3.000 s"), 1.0f, 1e-6f);
    EXPECT_TRUE (tape.isSwitch (1));
}

// With Pitch at +100 % and no modulation the grains keep a constant distance from the write position: a plain
// delay at the Delay time, panned to the middle.
TEST (GrainDelay, PlainDelayAtNormalSpeed)
{
    const float rate = 48000.0f;
    auto grains = made<MorFX_GrainDel> (rate, { { 0, 1.0f }, { 3, 0.0f } });
    const double delay = (0.999 * 0.25 + 0.001) * rate;
    Frames frames = impulse ((int) delay + 100);
    run (*grains, frames);
    EXPECT_FLOAT_EQ (grains->getGrainIncrement(), -1.0f);
    EXPECT_NEAR (levelAt (frames, 0, (int) delay), 1.0f, 0.02f);
    EXPECT_NEAR (firstFrameAbove (frames, 0.05f, 1), (int) delay, 1);
}

// Grain below 0.01 with a key-track source: one grain per period of the held key; with no key held the
// grain keeps its length; without a source, 2 ms grains.
TEST (GrainDelay, GrainLengthFollowsTheKey)
{
    const float rate = 44100.0f;
    float keyTrack[2] = { std::log (110.0f / 16.351599f), 0.0f };
    MorFX_GrainDel grains;
    grains.setTempo (120.0f, 120.0f / (60.0f * rate));
    grains.setKeyTrackSource (keyTrack);
    configure (grains, rate, { { 4, 0.0f } });
    Frames frames = noise (4096);
    run (grains, frames);
    EXPECT_NEAR (grains.getGrainFrames(), rate / 110.0f, 0.01f);
    EXPECT_EQ (display (grains, 4, 0.0f), "Keytrack");
    keyTrack[0] = -10.0f;
    run (grains, frames);
    EXPECT_NEAR (grains.getGrainFrames(), rate / 110.0f, 0.01f);

    auto untracked = made<MorFX_GrainDel> (rate, { { 4, 0.0f } });
    run (*untracked, frames);
    EXPECT_NEAR (untracked->getGrainFrames(), 0.002f * rate, 0.01f);
}

TEST (GrainDelay, TextsAndParsing)
{
    MorFX_GrainDel grains;
    EXPECT_EQ (name (grains, -1), "Grain Delay");
    EXPECT_EQ (name (grains, 8), "PM2 Rate");
    struct Case
    {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 5, 0.75f, "+100.0 %" },  { 5, 0.5f, "+0.0 %" },     { 5, 0.0f, "-200.0 %" },    { 6, 0.0f, "Alt 100.0%" },
        { 6, 1.0f, "Rnd 100.0%" }, { 7, 0.25f, "Env 25.0%" }, { 9, 0.0f, "Alt 499.0ms" }, { 10, 1.0f, "Rnd 100.0%" },
        { 4, 1.0f, "200.0 ms" },   { 2, 1.0f, "251 ms" },     { 8, 0.5f, "1.00 Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (display (grains, c.index, c.value), c.text) << c.index << " " << c.value;
    EXPECT_FLOAT_EQ (grains.parseParameterText (6, "Rnd 0.0%"), 0.5f);
    EXPECT_FLOAT_EQ (grains.parseParameterText (6, "Alt 25"), 0.25f);
    EXPECT_FLOAT_EQ (grains.parseParameterText (10, "Rnd 50"), 0.75f);
    EXPECT_NEAR (grains.parseParameterText (4, "200.0 ms"), 1.0f, 1e-4f);
    EXPECT_EQ (grains.parseParameterText (4, "Keytrack"), 0.0f);
    EXPECT_NEAR (grains.parseParameterText (5, "+100.0 %"), 0.75f, 1e-6f);
    EXPECT_EQ (grains.parseParameterText (6, "nonsense"), 0.0f);
    // Free time shows the delay in force, whatever value is asked about.
    grains.setParameter (2, 1.0f);
    EXPECT_EQ (display (grains, 2, 0.0f), "1000 ms");
}
