#include "dsp/effects/pitch/MorFX_Detune.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
float semitoneValue (double semitones)
{
    return (float) ((semitones + 12.0) / 24.0);
}

// The power of a channel at one frequency (Hann window), frames [from, to).
double powerAt (const Frames& frames, int channel, double hz, double rate, int from, int to)
{
    double re = 0.0, im = 0.0;
    const int n = to - from;
    for (int i = 0; i < n; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * i / n);
        const double x = window * frames[2 * (std::size_t) (from + i) + (std::size_t) channel];
        re += x * std::cos (2.0 * M_PI * hz * i / rate);
        im -= x * std::sin (2.0 * M_PI * hz * i / rate);
    }
    return re * re + im * im;
}

// The strongest partial of a channel among the frequencies a window-swept shifter can give a sine of `hz`: the
// tone plus whole multiples of the rate at which the taps wrap (lines `spacing` apart).
// Searched over a dozen partials either side of `expected`.
double strongestPartial (const Frames& frames, int channel, double hz, double spacing, double expected, double rate,
                         int from, int to)
{
    double best = hz, bestPower = -1.0;
    const int centre = (int) std::lround ((expected - hz) / spacing);
    for (int k = centre - 12; k <= centre + 12; ++k)
        if (const double f = hz + k * spacing; f > 20.0)
            if (const double power = powerAt (frames, channel, f, rate, from, to); power > bestPower)
            {
                bestPower = power;
                best = f;
            }
    return best;
}
} // namespace

// The output pitch of each side, wet only: +12 and -7 semitones. The taps wrap a window apart, so a sine comes
// out as partials a wrap rate apart: the strongest is the shifted pitch, within 5 cents (the tone is chosen
// so that the shifted pitch falls on a partial).
TEST (PitchShift, ShiftsBySemitones)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (float latency : { 0.0f, 1.0f })
            for (auto [left, right] : { std::pair { 12.0, -7.0 }, std::pair { -12.0, 7.0 } })
            {
                MorFX_Pitch pitch;
                configure (pitch, rate,
                           { { 0, 1.0f }, { 2, semitoneValue (left) }, { 3, semitoneValue (right) }, { 4, latency } });
                EXPECT_EQ (display (pitch, 2, -1.0f), left > 0 ? "12.00" : "-12.00");
                const int window = (int) ((0.035f * latency + 0.005f) * rate);
                const double wrapUnit = rate / window; // wrap rate per unit of speed
                const double hz = wrapUnit * std::ceil (300.0 / wrapUnit);
                Frames frames = sine ((int) (1.0 * rate), hz, rate, 0.4f);
                run (pitch, frames);
                const int from = (int) (0.3 * rate), to = (int) (1.0 * rate);
                for (auto [channel, semitones] : { std::pair { 0, left }, std::pair { 1, right } })
                {
                    const double speed = std::fabs (1.0 - std::exp2 (semitones / 12.0));
                    const double found = strongestPartial (frames, channel, hz, speed * wrapUnit,
                                                           hz * std::exp2 (semitones / 12.0), rate, from, to);
                    EXPECT_NEAR (cents (found, hz), 100.0 * semitones, 5.0)
                        << rate << " latency " << latency << " channel " << channel;
                }
            }
}

// The detune moves the left side down and the right side up by the shown cents: at Detune 1, 50 cents of
// speed each way (ratio 2 - 1.0293 and 2 - 1 / 1.0293).
TEST (PitchShift, DetuneSpreadsTheSides)
{
    const float rate = 48000.0f;
    MorFX_Detune detune;
    configure (detune, rate, { { 0, 1.0f }, { 2, 1.0f } });
    EXPECT_EQ (display (detune, 2, -1.0f), "50.0 cent");
    const double r = std::exp (0.028881133);
    const int window = (int) (0.0225f * rate);
    const double wrapUnit = rate / window;
    const double hz = wrapUnit * 10.0;
    Frames frames = sine ((int) (1.5 * rate), hz, rate, 0.4f);
    run (detune, frames);
    const int from = (int) (0.3 * rate), to = (int) (1.5 * rate);
    const double found[2] = { strongestPartial (frames, 0, hz, (r - 1.0) * wrapUnit, hz * (2.0 - r), rate, from, to),
                              strongestPartial (frames, 1, hz, (1.0 - 1.0 / r) * wrapUnit, hz * (2.0 - 1.0 / r), rate,
                                                from, to) };
    EXPECT_NEAR (cents (found[0], hz), cents (2.0 - r, 1.0), 3.0);
    EXPECT_NEAR (cents (found[1], hz), cents (2.0 - 1.0 / r, 1.0), 3.0);
    EXPECT_EQ (name (detune, -1), "Detune");
    EXPECT_EQ (name (detune, 2), "Detune");
}

// Any tone: a sine through a shifter whose taps sweep a fixed window comes out as partials a wrap rate apart
// around the input tone, so the heard pitch is the partial nearest the shifted tone; the zero-crossing pitch
// stays within half a wrap rate of the shifted tone (the ideal, for 1000 Hz through the 40 ms window, exactly
// on it), and the level within a few dB of the input.
TEST (PitchShift, AnyToneLandsOnTheNearestPartial)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (float latency : { 0.0f, 0.5f, 1.0f })
            for (auto [left, right] : { std::pair { 12.0, -7.0 }, std::pair { -12.0, 7.0 } })
                for (double hz : { 220.0, 330.5, 440.0, 1000.0 })
                {
                    MorFX_Pitch pitch;
                    configure (pitch, rate,
                               { { 0, 1.0f }, { 2, semitoneValue (left) }, { 3, semitoneValue (right) }, { 4, latency } });
                    Frames frames = sine ((int) (1.0 * rate), hz, rate, 0.4f);
                    run (pitch, frames);
                    const int window = (int) ((0.035f * latency + 0.005f) * rate);
                    const int from = (int) (0.4 * rate), to = (int) (1.0 * rate);
                    for (auto [channel, semitones] : { std::pair { 0, left }, std::pair { 1, right } })
                    {
                        const double ratio = std::exp2 (semitones / 12.0);
                        const double wrapRate = std::fabs (1.0 - ratio) * rate / window;
                        const double found = pitchHz (frames, channel, rate, from, to);
                        EXPECT_LE (std::fabs (found - hz * ratio), 0.52 * wrapRate)
                            << rate << " latency " << latency << " channel " << channel << " tone " << hz;
                        if (latency == 1.0f && hz == 1000.0)
                        {
                            EXPECT_NEAR (cents (found, hz), 100.0 * semitones, 1.0) << rate << " channel " << channel;
                        }
                        const double level = rms (frames, channel, from, to) / (0.4 / std::sqrt (2.0));
                        EXPECT_NEAR (20.0 * std::log10 (level), 0.0, 4.0)
                            << rate << " latency " << latency << " channel " << channel << " tone " << hz;
                    }
                }
}

// A small detune: at 10 cents each side reads 10 cents down and up, within 2 cents, whatever the tone.
TEST (PitchShift, SmallDetuneReadsInCents)
{
    const float rate = 48000.0f;
    for (double hz : { 220.0, 330.5, 440.0, 1000.0 })
    {
        MorFX_Detune detune;
        configure (detune, rate, { { 0, 1.0f }, { 2, (float) std::sqrt (10.0 / 50.0) } });
        EXPECT_EQ (display (detune, 2, -1.0f), "10.0 cent");
        Frames frames = sine ((int) (1.0 * rate), hz, rate, 0.4f);
        run (detune, frames);
        const int from = (int) (0.4 * rate), to = (int) (1.0 * rate);
        EXPECT_NEAR (cents (pitchHz (frames, 0, rate, from, to), hz), -10.0, 2.0) << hz;
        EXPECT_NEAR (cents (pitchHz (frames, 1, rate, from, to), hz), 10.0, 2.0) << hz;
    }
}

// The delay: an impulse comes back after the Delay less half the window; "No Delay" ignores Delay and Feedback;
// a delay shorter than the window gives none.
TEST (PitchShift, DelayAndRouting)
{
    const float rate = 48000.0f;
    MorFX_Pitch pitch;
    configure (pitch, rate, { { 0, 1.0f }, { 4, 0.0f }, { 5, 0.5f } });
    takeChanges (pitch);
    const int window = (int) (0.005f * rate);
    EXPECT_EQ (pitch.getDelayOffset(), (int) ((0.999 * 0.25 + 0.001) * rate) - window / 2);
    EXPECT_EQ (display (pitch, 5, -1.0f), "0.250 s");
    EXPECT_EQ (display (pitch, 7, -1.0f), "L>L, L>R");

    configure (pitch, rate, { { 0, 1.0f }, { 4, 1.0f }, { 5, 0.05f } });
    takeChanges (pitch);
    EXPECT_EQ (pitch.getDelayOffset(), 0);

    MorFX_Pitch noDelay;
    configure (noDelay, rate, { { 0, 1.0f }, { 5, 0.5f }, { 6, 1.0f }, { 7, 0.5f } });
    Frames frames = impulse ((int) (0.5 * rate));
    run (noDelay, frames);
    EXPECT_LT (firstFrameAbove (frames, 0.05f), window + 2);
    EXPECT_EQ (display (noDelay, 7, 0.0f), "No Delay");

    // Synced: a quarter note at 120 bpm is half a second; at 30 bpm two seconds, halved to fit one second.
    MorFX_Pitch synced;
    configure (synced, rate, { { 1, 1.0f }, { 4, 0.0f }, { 5, 1.0f - 10.5f / 20.9f } }, 30.0f);
    takeChanges (synced);
    EXPECT_EQ (synced.getDelayOffset(), (int) rate - window / 2);
    EXPECT_EQ (display (synced, 5, -1.0f), "1/4");
}

// Every Pitch Shift parameter: the text shown for a stored value parses to a value that shows the same text
// (the Delay both free and synced, the Routing by its names), and the semitone texts read in semitones.
TEST (PitchShift, ShownTextsParseBack)
{
    struct TextCase
    {
        int index;
        float sync;
    };
    constexpr TextCase cases[] = { { 0, 0.0f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 0.0f },
                                   { 5, 0.0f }, { 5, 1.0f }, { 6, 0.0f }, { 7, 0.0f } };
    for (const auto& c : cases)
        for (float v : { 0.0f, 0.1f, 0.33f, 0.5f, 0.77f, 0.95f, 1.0f })
        {
            MorFX_Pitch pitch;
            configure (pitch, 48000.0f, { { 1, c.sync }, { c.index, v } });
            const std::string shown = display (pitch, c.index, -1.0f);
            const float parsed = pitch.parseParameterText (c.index, shown.c_str());
            pitch.setParameter (c.index, parsed);
            EXPECT_EQ (display (pitch, c.index, -1.0f), shown) << c.index << " sync " << c.sync << " at " << v;
        }

    MorFX_Pitch pitch;
    EXPECT_FLOAT_EQ (pitch.parseParameterText (2, "-12.00"), 0.0f);
    EXPECT_FLOAT_EQ (pitch.parseParameterText (3, "7"), 19.0f / 24.0f);
    EXPECT_FLOAT_EQ (pitch.parseParameterText (2, "24"), 1.0f);
    EXPECT_FLOAT_EQ (pitch.parseParameterText (3, "up"), 0.5f); // no number: no shift
    EXPECT_FLOAT_EQ (pitch.parseParameterText (4, "40 ms"), 1.0f);
    EXPECT_FLOAT_EQ (pitch.parseParameterText (5, "0.250 s"), 0.5f);
    EXPECT_FLOAT_EQ (pitch.parseParameterText (7, "nothing"), 0.0f);
}

// Full feedback, with the sides shifted (a little, an octave either way) or not: the echoes of a held tone
// settle to a level that stays put (no climbing), and once the tone stops they die away: on a short delay by
// 60 dB within ten seconds, on the longest (a second a pass) by at least 3 dB over twenty passes.
TEST (PitchShift, FullFeedbackSettlesAndDecays)
{
    struct FeedbackCase
    {
        float left, right, delay;
    };
    constexpr FeedbackCase cases[] = {
        { 0.6f, 0.4f, 0.1f }, { 0.0f, 1.0f, 0.1f }, { 0.5f, 0.5f, 0.1f }, { 0.0f, 1.0f, 1.0f }, { 0.5f, 0.5f, 1.0f }
    };
    const float rate = 44100.0f;
    for (const auto& c : cases)
    {
        MorFX_Pitch pitch;
        configure (pitch, rate, { { 2, c.left }, { 3, c.right }, { 5, c.delay }, { 6, 1.0f }, { 7, 0.3f } });
        const bool shortDelay = c.delay < 0.5f;
        const int held = (int) ((shortDelay ? 12.0f : 4.0f) * rate), total = held + (int) (24.0f * rate);
        Frames frames = sine (total, measureHz, rate, 0.5f);
        std::fill (frames.begin() + 2 * (std::ptrdiff_t) held, frames.end(), 0.0f);
        run (pitch, frames, 256);

        const int stretch = 2 * (int) rate;
        float lowest = 1.0e9f, highest = 0.0f;
        if (shortDelay)
            for (int from = 4 * (int) rate; from + stretch <= held; from += stretch)
            {
                lowest = std::min (lowest, peak (frames, from, from + stretch));
                highest = std::max (highest, peak (frames, from, from + stretch));
            }
        if (shortDelay)
        {
            EXPECT_LE (highest, 1.02f * lowest) << c.left << " " << c.right << " " << c.delay;
        }
        EXPECT_LE (peak (frames, 0, held), 4.0f) << c.left << " " << c.right << " " << c.delay;

        const float echo = peak (frames, held + stretch, held + 2 * stretch);
        const int later = held + (int) ((shortDelay ? 10.0f : 20.0f) * rate);
        const float down = peak (frames, later + stretch, later + 2 * stretch) / echo;
        EXPECT_LE (20.0 * std::log10 (down), shortDelay ? -60.0 : -3.0) << c.left << " " << c.right << " " << c.delay;
    }
}

// Feedback at the top and the longest delay: the echoes of a short tone sound on for far longer than the tail
// (200,000 frames), and the tail lasts while they do; once Feedback drops to 0 they end within a pass, and the
// tail ends after them.
TEST (PitchShift, TailLastsWhileTheEchoesSound)
{
    constexpr float rate = 44100.0f;
    constexpr int block = 512;
    MorFX_Pitch pitch;
    configure (pitch, rate, { { 5, 1.0f }, { 6, 1.0f } });
    Frames tone = sine ((int) (0.2f * rate), 440.0, rate, 0.5f);
    run (pitch, tone, block);

    const int start = (int) (tone.size() / 2);
    const int echoing = start + (int) (10.0f * rate);
    const auto sounding = runSilentTail (pitch, block, start, echoing);
    EXPECT_EQ (sounding.untouchedAt, -1) << "the tail ended while the echoes sounded";
    EXPECT_GT (sounding.lastSounding, echoing - (int) rate);

    pitch.setParameter (6, 0.0f);
    const auto ending = runSilentTail (pitch, block, echoing, echoing + (int) (10.0f * rate));
    EXPECT_LT (ending.lastSounding, echoing + (int) (1.5f * rate));
    ASSERT_GE (ending.untouchedAt, 0) << "the tail never ended";
    EXPECT_LE (ending.untouchedAt, ending.lastSounding + 200000 + block);
}
