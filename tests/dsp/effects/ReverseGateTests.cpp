// What is special to the reverse and the non-linear reverb: the swell of the reverse reverb across its window,
// its window following a free time or the tempo, and the gate length of the non-linear reverb.
#include "dsp/common/SyncDivisions.h"
#include "dsp/effects/reverbs/WindowFamily.h"
#include "tests/dsp/effects/ReverbMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace effect_test;

namespace
{
// RMS of both channels over `cells` equal stretches of `span` frames from the start.
std::vector<double> envelope (const Frames& frames, int span, int cells)
{
    std::vector<double> levels;
    for (int c = 0; c < cells; ++c)
        levels.push_back (std::hypot (rms (frames, 0, c * span / cells, (c + 1) * span / cells),
                                      rms (frames, 1, c * span / cells, (c + 1) * span / cells)));
    return levels;
}

double dB (double ratio)
{
    return 20.0 * std::log10 (std::max (ratio, 1.0e-12));
}
} // namespace

// The reverb of an impulse swells across the window: quiet at its start, loudest late in it, and falling away
// once it has passed. Wet signal alone (Mix 1, Wet Mix 1, Dry Mix 0).
TEST (ReverseReverb, SwellsAcrossItsWindow)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (float time : { 0.25f, 0.75f })
        {
            MorFX_ReverseVerb reverse;
            configure (reverse, rate, { { 0, 1.0f }, { 2, time }, { 4, 1.0f } });
            const int window = (int) ((0.98f * time + 0.02f) * rate);
            Frames frames = impulse (2 * window);
            run (reverse, frames);
            const auto levels = envelope (frames, 2 * window, 20); // tenths of the window
            const auto loudest = std::max_element (levels.begin(), levels.end()) - levels.begin();
            EXPECT_GE (loudest, 7) << time << " at " << rate;
            EXPECT_LE (loudest, 10) << time << " at " << rate;
            // Rising through the first seven tenths, by at least 20 dB from the first to the seventh.
            for (int c = 1; c < 7; ++c)
                EXPECT_GT (levels[(std::size_t) c], levels[(std::size_t) c - 1]) << c << " " << time << " at " << rate;
            EXPECT_GT (dB (levels[6] / levels[0]), 20.0) << time << " at " << rate;
            // A window later the swell has fallen at least 20 dB below its crest.
            EXPECT_LT (dB (levels[19] / levels[(std::size_t) loudest]), -20.0) << time << " at " << rate;
        }
}

// Dry Mix brings back a copy of the input delayed by the whole window.
TEST (ReverseReverb, DelayedCopyComesAtTheWindowEnd)
{
    const float rate = 48000.0f;
    MorFX_ReverseVerb reverse;
    configure (reverse, rate, { { 0, 1.0f }, { 2, 0.5f }, { 5, 1.0f } });
    Frames frames = impulse ((int) rate, 1.0f, -0.5f);
    run (reverse, frames);
    const int end = (int) ((0.98f * 0.5f + 0.02f) * rate) - 1;
    EXPECT_FLOAT_EQ (frames[2 * (std::size_t) end], 1.0f);
    EXPECT_FLOAT_EQ (frames[2 * (std::size_t) end + 1], -0.5f);
    EXPECT_LT (peak (frames, 1, end), 1.0e-6f);
}

// The defaults (Wet Mix 0, Dry Mix 0) give the dry input times 0.75; the reverb is inaudible.
TEST (ReverseReverb, DefaultsGiveTheDryInputAlone)
{
    const float rate = 44100.0f;
    MorFX_ReverseVerb reverse;
    configure (reverse, rate, {});
    const Frames input = noise ((int) rate);
    Frames frames = input;
    run (reverse, frames);
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_NEAR (frames[i], 0.75f * input[i], 1.0e-6f) << i;
}

// With Sync on the window is the tempo division, halved until it fits the one-second buffer; a tempo the
// tempo rule refuses leaves it as it was.
TEST (ReverseReverb, SyncedWindowFollowsTheTempo)
{
    const float rate = 48000.0f;
    for (float time : { 0.0f, 0.4f, 0.8f })
    {
        MorFX_ReverseVerb reverse;
        configure (reverse, rate, { { 1, 1.0f }, { 2, time } }, 100.0f);
        takeChanges (reverse);
        double expected = 60.0 * rate / 100.0 / syncDivisionFactor (1.0f - time);
        while (expected > rate - 1.0f)
            expected *= 0.5;
        EXPECT_NEAR (reverse.getWindow(), expected, 1.0) << time;

        for (float bad : { 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
            reverse.setTempo (bad, 0.0f);
        takeChanges (reverse);
        EXPECT_NEAR (reverse.getTargetWindow(), expected, 1.0) << time;
    }
}

// A Time change takes effect once the wet signal has faded out (10 ms); a second change within a quarter second
// of the first waits for the quarter second, then fades out the same way.
TEST (ReverseReverb, WindowChangesFadeOutAndWaitAQuarterSecond)
{
    const float rate = 48000.0f;
    const int fadeFrames = (int) (0.01f * rate), quarter = (int) rate / 4;
    MorFX_ReverseVerb reverse;
    configure (reverse, rate, { { 2, 0.5f } });
    float frame[2] = { 0.1f, 0.1f };
    const auto framesUntilWindow = [&] (float window)
    {
        int frames = 0;
        for (; std::fabs (reverse.getWindow() - window) > 0.5f && frames < (int) rate; ++frames)
        {
            bool silent = false;
            reverse.process (frame, 1, 0.0, &silent);
        }
        return frames;
    };
    const auto windowFor = [&] (float time) { return (0.98f * time + 0.02f) * rate; };
    bool silent = false;
    reverse.process (frame, 1, 0.0, &silent); // the first block takes the settings at once
    EXPECT_EQ (framesUntilWindow (windowFor (0.5f)), 0);

    reverse.setParameter (2, 0.3f);
    const int first = framesUntilWindow (windowFor (0.3f));
    EXPECT_GE (first, fadeFrames);
    EXPECT_LE (first, fadeFrames + 2);

    reverse.setParameter (2, 0.7f);
    const int second = framesUntilWindow (windowFor (0.7f));
    EXPECT_GE (second, quarter + fadeFrames);
    EXPECT_LE (second, quarter + fadeFrames + 2);
}

// After a very long run the change counter holds at its largest value instead of wrapping round negative,
// which would lock out every later window change.
TEST (ReverseReverb, ChangeCounterSaturates)
{
    const auto top = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ (MorFX_ReverseVerb::countUp (top - 10, 4096), top);
    EXPECT_EQ (MorFX_ReverseVerb::countUp (top, 1), top);
    EXPECT_EQ (MorFX_ReverseVerb::countUp (-11025, 512), -10513);
    EXPECT_EQ (MorFX_ReverseVerb::countUp (5, -3), 5);
}

TEST (ReverseReverb, NamesAndTexts)
{
    MorFX_ReverseVerb reverse;
    configure (reverse, 44100.0f, {});
    EXPECT_EQ (name (reverse, -1), "Reverse Reverb");
    EXPECT_EQ (name (reverse, 4), "Wet Mix");
    EXPECT_EQ (name (reverse, 5), "Dry Mix");
    EXPECT_EQ (display (reverse, 2, 1.0f), "1000 ms");
    EXPECT_FLOAT_EQ (reverse.parseParameterText (2, "250"), 0.25f);
    EXPECT_FLOAT_EQ (reverse.parseParameterText (2, "5000"), 1.0f);
    reverse.setParameter (2, 1.0f);
    takeChanges (reverse);
    EXPECT_FLOAT_EQ (reverse.getWindow(), 44100.0f);

    reverse.setParameter (1, 1.0f);
    char expected[MorFX::textCapacity] = {};
    formatSyncDivision (expected, 0.5f);
    EXPECT_EQ (display (reverse, 2, 0.5f), expected);
    EXPECT_FLOAT_EQ (reverse.parseParameterText (2, "250"), 0.0f);
}

// An impulse gives a burst of even density for the gate time, 2520 B' frames, that then stops: the level holds
// within 2 dB through the gate and has fallen 20 dB below it after its end, within 0.15 s or half the gate
// again (the diffuser's own tail, which grows with Time), not before.
TEST (NonLinearReverb, GateHoldsEvenlyThenStops)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (float time : { 0.0f, 0.5f, 1.0f })
        {
            MorFX_NonLinRev gated;
            configure (gated, rate, { { 0, 1.0f }, { 2, time } });
            takeChanges (gated);
            const int gate = gated.getLineLengths()[0];
            Frames frames = impulse (gate + (int) (0.3f * rate));
            run (gated, frames);

            const int cell = gate / 20;
            const double plateau = monoRms (frames, 6 * cell, 18 * cell);
            for (int c = 6; c < 18 && time > 0.0f; c += 2) // the shortest gate is over before it is dense
                EXPECT_NEAR (dB (monoRms (frames, c * cell, (c + 2) * cell) / plateau), 0.0, 2.0)
                    << c << " " << time << " at " << rate;

            const int window = (int) (0.01f * rate);
            int fallen = -1;
            for (int start = 6 * cell; start + window < (int) (frames.size() / 2) && fallen < 0; start += window / 4)
                if (dB (monoRms (frames, start, start + window) / plateau) < -20.0)
                    fallen = start + window;
            EXPECT_GE (fallen, gate) << time << " at " << rate;
            EXPECT_LE (fallen, gate + std::max ((int) (0.15f * rate), gate / 2)) << time << " at " << rate;
        }
}

TEST (NonLinearReverb, LineLengthsDivideTheWindow)
{
    struct Case
    {
        float time;
        int units;
        std::array<int, 5> lengths;
    };
    const Case cases[] = {
        { 0.5f, 4, { 10080, 2016, 1440, 1260, 1120 } },
        { 1.0f, 8, { 20160, 2016, 1440, 1260, 1120 } },
        { 0.0f, 1, { 2520, 504, 360, 315, 280 } },
    };
    for (const auto& c : cases)
    {
        MorFX_NonLinRev gated;
        configure (gated, 44100.0f, { { 2, c.time } });
        takeChanges (gated);
        EXPECT_EQ (gated.getGateUnits(), c.units) << c.time;
        EXPECT_EQ (gated.getLineLengths(), c.lengths) << c.time;
    }
    for (float rate : testRates)
    {
        MorFX_NonLinRev gated;
        configure (gated, rate, { { 2, 1.0f } });
        takeChanges (gated);
        const auto lengths = gated.getLineLengths();
        for (std::size_t k = 1; k < 5; ++k)
            EXPECT_EQ (lengths[0] % lengths[k], 0) << k << " at " << rate;
        EXPECT_LT (lengths[0], (int) rate) << rate;
    }
}

// A Time change restarts the reverb from silence: what the old gate held is gone.
TEST (NonLinearReverb, TimeChangeRestartsFromSilence)
{
    const float rate = 48000.0f;
    MorFX_NonLinRev gated;
    configure (gated, rate, { { 0, 1.0f }, { 2, 0.5f } });
    Frames sound = noise ((int) (0.1f * rate));
    run (gated, sound);
    gated.setParameter (2, 0.6f);
    Frames after = silence ((int) (0.1f * rate));
    run (gated, after);
    // The old sound fades out over 10 ms (a cut at once clicked), then nothing of it remains.
    const int faded = (int) (0.011f * rate);
    EXPECT_LT (peak (after, faded, (int) (after.size() / 2)), 1.0e-6f);
}

TEST (NonLinearReverb, NamesAndTexts)
{
    MorFX_NonLinRev gated;
    EXPECT_EQ (name (gated, -1), "Non-Linear Reverb");
    EXPECT_EQ (name (gated, 2), "Time");
    EXPECT_EQ (display (gated, 2, 1.0f), "0.50 s");
    EXPECT_FLOAT_EQ (gated.parseParameterText (2, "0.05"), 0.0f);
    EXPECT_FLOAT_EQ (gated.parseParameterText (2, "0.5"), 1.0f);
    EXPECT_NEAR (gated.parseParameterText (2, "0.275"), 0.5f, 1.0e-6f);
}
