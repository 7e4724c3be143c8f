// What is special to the dynamics effects: static gain curves, attack and release times, ceilings, the
// gate's hysteresis and hold, the pumper's timing, the band split, and detectors that come back after
// non-finite input.
#include "dsp/effects/dynamics/FX_Pumper.h"
#include "dsp/effects/dynamics/DynamicsFamily.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace effect_test;

namespace
{
// A square wave of the given level (both channels): a peak detector sees the level on every frame.
Frames square (int count, float level, int period = 100)
{
    Frames frames (2 * (std::size_t) count);
    for (int i = 0; i < count; ++i)
        frames[2 * (std::size_t) i] = frames[2 * (std::size_t) i + 1] = (i / (period / 2)) % 2 == 0 ? level : -level;
    return frames;
}

double decibels (double x)
{
    return 20.0 * std::log10 (x);
}

// Frames processed one at a time, with `probe` read after each.
template <typename Effect, typename Probe>
std::vector<float> traced (Effect& effect, Frames& frames, Probe probe)
{
    std::vector<float> trace;
    for (std::size_t i = 0; i < frames.size() / 2; ++i)
    {
        bool silent = false;
        effect.process (frames.data() + 2 * i, 1, 0.0, &silent);
        trace.push_back (probe (effect));
    }
    return trace;
}

// First index at which the trace reaches the level (rising) or falls below it (falling), or -1.
int firstCrossing (const std::vector<float>& trace, int from, float level, bool rising)
{
    for (int i = from; i < (int) trace.size(); ++i)
        if (rising ? trace[(std::size_t) i] >= level : trace[(std::size_t) i] < level)
            return i;
    return -1;
}
} // namespace

// The compressor's output level against its input level: unity (times Output) up to the threshold, then the
// law G / (1 + K (x / T - 1)).
TEST (Compressor, StaticCurveFollowsThresholdAndRatio)
{
    struct Case
    {
        float output, thresh, ratio;
    };
    const Case cases[] = { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.3f, 1.0f }, { 0.7f, 0.6f, 0.25f }, { 0.5f, 0.2f, 0.0f } };
    const float rate = 48000.0f;
    for (const auto& c : cases)
        for (float level : { 0.05f, 0.2f, 0.5f, 0.9f })
        {
            auto comp = made<MorFX_Compressor> (rate, { { 0, c.output }, { 2, c.thresh }, { 3, c.ratio } });
            Frames frames = square ((int) (0.5f * rate), level);
            run (*comp, frames, 256);
            const double g = std::exp (4.6 * c.output - 2.3);
            const double t = std::exp (4.6 * c.thresh - 3.5);
            const double k = 1.2 * c.ratio * c.ratio * c.ratio;
            const double expected = level > t ? g / (1.0 + k * (level / t - 1.0)) : g;
            const double measured = peak (frames, (int) (0.4f * rate), (int) (0.5f * rate)) / level;
            EXPECT_NEAR (decibels (measured), decibels (expected), 0.5)
                << "output " << c.output << " thresh " << c.thresh << " ratio " << c.ratio << " level " << level;
        }
}

// The envelope rises with the Attack time constant 1 / exp (9 - 4 v) s and, once the release has accelerated,
// falls by the per-frame factor exp (-exp (3.6 - 2.6 v) / rate). Slow releases at high rates included: the
// accelerating multiplier moves by less than a float's resolution near 1 there, and must still move.
TEST (Compressor, AttackAndReleaseTimes)
{
    const float attackRate = 44100.0f;
    for (float attack : { 0.0f, 0.5f, 1.0f })
    {
        auto comp = made<MorFX_Compressor> (attackRate, { { 4, attack }, { 5, 0.5f } });
        Frames frames = square ((int) (0.3f * attackRate), 0.5f, 2);
        const auto trace = traced (*comp, frames, [] (const MorFX_Compressor& c) { return c.getEnvelope(); });
        const double tau = 1.0 / std::exp (9.0 - 4.0 * attack);
        const int at = firstCrossing (trace, 0, 0.5f * (1.0f - std::exp (-1.0f)), true);
        EXPECT_NEAR (at / attackRate, tau, 0.1 * tau + 2.0 / attackRate) << "attack " << attack;
    }
    for (auto [release, rate] :
         { std::pair { 0.2f, 44100.0f }, { 0.6f, 44100.0f }, { 1.0f, 44100.0f }, { 1.0f, 192000.0f } })
    {
        auto comp = made<MorFX_Compressor> (rate, { { 4, 0.0f }, { 5, release } });
        Frames frames = square ((int) (0.1f * rate), 0.5f, 2);
        run (*comp, frames);
        Frames quiet = silence ((int) (2.0f * rate));
        const auto trace = traced (*comp, quiet, [] (const MorFX_Compressor& c) { return c.getEnvelope(); });
        // Late in the release the decay per frame is the target factor.
        const double perSecond = std::exp (3.6 - 2.6 * release);
        const int from = (int) (4.0 / perSecond * rate), span = (int) (0.5 / perSecond * rate);
        ASSERT_GT (trace[(std::size_t) from], 0.0f) << release;
        const double measured = std::log (trace[(std::size_t) (from + span)] / trace[(std::size_t) from]) / span;
        EXPECT_NEAR (measured, -perSecond / rate, 0.03 * perSecond / rate) << "release " << release << " at " << rate;
    }
}

// The first frame below the envelope after an attack step holds it (the release multiplier restarts at 1).
TEST (Compressor, ReleaseHoldsForOneFrameAfterAttack)
{
    auto comp = made<MorFX_Compressor> (44100.0f, { { 4, 0.0f } });
    Frames frames = { 0.5f, 0.5f, 0.01f, 0.01f, 0.01f, 0.01f };
    const auto trace = traced (*comp, frames, [] (const MorFX_Compressor& c) { return c.getEnvelope(); });
    EXPECT_EQ (trace[1], trace[0]);
    EXPECT_LT (trace[2], trace[1]);
}

TEST (Compressor, RatioZeroLeavesOnlyTheOutputGain)
{
    auto comp = made<MorFX_Compressor> (44100.0f, { { 2, 0.0f }, { 3, 0.0f } });
    Frames frames = square (4410, 0.9f);
    run (*comp, frames);
    EXPECT_NEAR (peak (frames, 2000, 4410), 0.9 * std::exp (4.6 * 0.5 - 2.3), 1.0e-5);
    EXPECT_EQ (display (*comp, 3, 0.0f), "1.0 : 1");
    EXPECT_EQ (display (*comp, 3, 1.0f), "20.0 : 1");
    EXPECT_EQ (display (*comp, 2, 0.5f), "-10.0 dB");
    EXPECT_EQ (name (*comp, -1), "Compressor");
    EXPECT_EQ (name (*comp, 5), "Release");
    EXPECT_EQ (name (*comp, 1), "");
}

// The limiter's output never passes its output level G, whatever the drive and the attack, from the first
// frame on (a sine reaches it; noise with its sudden peaks cannot pass it either).
TEST (Limiter, CeilingIsNeverExceeded)
{
    const float rate = 48000.0f;
    for (float output : { 0.2f, 0.5f, 0.8f })
        for (float drive : { 0.0f, 0.5f, 1.0f })
            for (bool noisy : { false, true })
            {
                auto limiter = made<MorFX_Limiter> (rate, { { 0, output }, { 2, drive }, { 3, noisy ? 1.0f : 0.5f } });
                Frames frames = noisy ? noise ((int) rate, 1.0f) : sine ((int) rate, 440.0, rate, 1.0f);
                run (*limiter, frames, 256);
                const double ceiling = std::exp (4.6052 * output - 3.0);
                EXPECT_LE (peak (frames, 0, (int) rate), ceiling * 1.0001)
                    << "output " << output << " drive " << drive << (noisy ? " noise" : " sine");
                if (! noisy)
                {
                    EXPECT_GE (peak (frames, (int) (0.5f * rate), (int) rate), 0.98 * ceiling);
                }
            }
}

TEST (Limiter, QuietSignalPassesWithDriveAndOutput)
{
    auto limiter = made<MorFX_Limiter> (44100.0f, { { 2, 0.0f } });
    Frames frames = sine (4410, 440.0, 44100.0, 0.2f);
    run (*limiter, frames);
    EXPECT_NEAR (peak (frames, 2000, 4410), 0.2 * 2.0 * std::exp (4.6052 * 0.5 - 3.0), 1.0e-3);
    EXPECT_EQ (display (*limiter, 2, 1.0f), "+30.0 dB");
}

// At Ratio 0 the punch is the make-up gain alone; Attack and Release coefficients beyond 0.99 are held there.
TEST (Punch, RatioZeroIsMakeUpOnly)
{
    for (float output : { 0.25f, 0.5f, 0.9f })
    {
        auto punch = made<MorFX_Punch> (44100.0f, { { 0, output }, { 3, 0.0f } });
        Frames frames = sine (4410, 440.0, 44100.0, 0.8f);
        run (*punch, frames);
        EXPECT_NEAR (peak (frames, 2000, 4410), 0.8 * std::exp ((output - 0.5) * 4.60517), 1.0e-3) << output;
    }
    auto punch = made<MorFX_Punch> (44100.0f, { { 2, 0.0f }, { 4, 0.0f }, { 5, 0.0f } });
    EXPECT_NEAR (punch->getThreshold(), 0.249975f, 1.0e-6f);
    EXPECT_EQ (punch->getAttackCoefficient(), 0.99f);
    EXPECT_NEAR (punch->getReleaseCoefficient(), 2200.0f / 44100.0f, 1.0e-7f);
    EXPECT_EQ (display (*punch, 4, 0.0f), "0.01 ms");
    EXPECT_EQ (display (*punch, 3, 0.5f), "1.9 : 1");
}

// A louder input above the threshold comes out less than proportionally louder.
TEST (Punch, CompressesAboveThreshold)
{
    const float rate = 44100.0f;
    const auto level = [rate] (float in)
    {
        auto punch = made<MorFX_Punch> (rate, { { 2, 0.5f }, { 3, 1.0f } });
        Frames frames = sine ((int) (0.5f * rate), 440.0, rate, in);
        run (*punch, frames);
        return peak (frames, (int) (0.4f * rate), (int) (0.5f * rate));
    };
    const double gain = decibels (level (0.8f) / level (0.2f));
    EXPECT_LT (gain, 12.04 - 3.0);
    EXPECT_GT (gain, 0.0);
}

// Once its tail has ended, the punch meets the next note from rest, as it met the first: the gain a loud note
// brought down under the slowest release is not still holding the next note down after a silence.
TEST (Punch, NextNoteAfterTheTailStartsFromRest)
{
    const float rate = 48000.0f;
    auto punch = made<MorFX_Punch> (rate, { { 0, 0.25f }, { 2, 0.5f }, { 3, 1.0f }, { 4, 0.5f }, { 5, 1.0f } });
    const int note = (int) (0.5f * rate), onset = (int) (0.005f * rate);
    Frames first = sine (note, 440.0, rate, 0.8f);
    run (*punch, first);
    Frames silence (2 * (std::size_t) rate, 0.0f);
    for (int start = 0; start < (int) rate; start += 512)
    {
        bool silent = true;
        punch->process (silence.data() + 2 * start, std::min (512, (int) rate - start), 0.0, &silent);
    }
    Frames second = sine (note, 440.0, rate, 0.8f);
    run (*punch, second);
    EXPECT_NEAR (decibels (rms (second, 0, 0, onset) / rms (first, 0, 0, onset)), 0.0, 0.5);
}

// A burst of non-finite input: the detectors restart, and the gain is back at its settled value within the
// release time.
TEST (DynamicsDetectors, RecoverFromNonFiniteInput)
{
    const float rate = 48000.0f;
    const float bads[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() };
    struct Case
    {
        unsigned int id;
        std::vector<Setting> settings;
        double releaseSeconds;
    };
    const Case cases[] = {
        { 91, { { 2, 0.3f }, { 3, 1.0f }, { 5, 1.0f } }, 0.5 },
        { 90, { { 3, 0.8f }, { 4, 1.0f } }, 0.5 },
        { 93, { { 2, 0.8f }, { 3, 1.0f } }, 0.5 },
        { 94, { { 0, 1.0f }, { 4, 0.0f } }, 0.5 },
        { 95, { { 2, 0.3f }, { 5, 1.0f } }, 0.5 },
        { 92, { { 2, 1.0f }, { 6, 1.0f } }, 0.5 },
    };
    for (const auto& c : cases)
        for (float bad : bads)
        {
            const int at = (int) (0.3f * rate), burst = 256;
            const int back = at + burst + (int) (c.releaseSeconds * rate);
            const int total = back + (int) (0.1f * rate);
            Frames clean = sine (total, 440.0, rate, 0.5f);
            Frames dirty = clean;
            for (int i = at; i < at + burst; ++i)
                dirty[2 * (std::size_t) i] = dirty[2 * (std::size_t) i + 1] = bad;
            for (int i = at; i < at + burst; ++i)
                clean[2 * (std::size_t) i] = clean[2 * (std::size_t) i + 1] = 0.0f;
            auto a = makeConfigured ({ c.id, "", c.settings, 0.1 }, rate);
            auto b = makeConfigured ({ c.id, "", c.settings, 0.1 }, rate);
            run (*a, clean, 256);
            run (*b, dirty, 256);
            ASSERT_TRUE (allFinite (dirty)) << c.id;
            const double settled = peak (clean, back, total);
            EXPECT_NEAR (peak (dirty, back, total) / settled, 1.0, 0.01) << c.id << " " << bad;
        }
}

// Driven peaks leave the maximizer at or below its ceiling, one look-ahead later; a quiet signal passes with the
// ceiling's gain, delayed by the look-ahead.
TEST (Maximizer, PeaksStayAtTheCeilingAfterTheLookAhead)
{
    const float rate = 44100.0f;
    auto defaults = made<MorFX_Maximizer> (rate, {});
    EXPECT_EQ (defaults->getStepFrames(), 27);
    EXPECT_EQ (defaults->getLookAheadFrames(), 189);
    for (float lookAhead : { 0.0f, 0.5f, 1.0f })
    {
        auto quiet = made<MorFX_Maximizer> (rate, { { 0, 0.0f }, { 2, 1.0f }, { 3, lookAhead } });
        EXPECT_LT (quiet->getLookAheadFrames(), quiet->getRingFrames());
        Frames frames = impulse (1000, 0.5f, 0.5f);
        run (*quiet, frames);
        EXPECT_EQ (firstFrameAbove (frames, 0.1f), quiet->getLookAheadFrames()) << lookAhead;
        EXPECT_NEAR (peak (frames, 0, 1000), 0.5f, 1.0e-5f) << lookAhead; // the ceiling's gain undoes its scaling

        for (bool noisy : { false, true })
        {
            auto loud = made<MorFX_Maximizer> (rate, { { 0, 1.0f }, { 2, 0.5f }, { 3, lookAhead }, { 4, 0.5f } });
            Frames driven = noisy ? noise ((int) rate, 1.0f) : sine ((int) rate, 440.0, rate, 1.0f);
            run (*loud, driven, 256);
            EXPECT_LE (peak (driven, 0, (int) rate), loud->getCeiling() * 1.001f)
                << lookAhead << (noisy ? " noise" : " sine");
            EXPECT_GE (peak (driven, (int) (0.5f * rate), (int) rate), 0.7f * loud->getCeiling()) << lookAhead;
        }
    }
    EXPECT_EQ (display (*defaults, 3, 1.0f), "20.0 ms");
    EXPECT_EQ (display (*defaults, 1, 1.0f), "ON");
}

// Below the threshold the gate holds open for its hold time (only once the level is under 0.7 of the threshold)
// and then closes to the range's floor; above it, it opens.
TEST (Gate, ClosesBelowThresholdAfterTheHold)
{
    const float rate = 48000.0f;
    auto gate = made<MorFX_Gate> (rate, { { 2, 0.5f }, { 3, 1.0f }, { 4, 0.0f }, { 5, 0.3f } });
    const float t = gate->getThreshold();
    Frames loud = square ((int) (0.1f * rate), 2.0f * t, 2);
    run (*gate, loud, 64);
    EXPECT_NEAR (peak (loud, (int) (0.09f * rate), (int) (0.1f * rate)), 2.0f * t, 1.0e-3f);
    // Between 0.7 T and T: the hold counter stands still and the gate stays open.
    Frames between = square ((int) (0.3f * rate), 0.8f * t, 2);
    run (*gate, between, 64);
    EXPECT_EQ (gate->getHoldCounter(), gate->getHoldFrames());
    EXPECT_NEAR (peak (between, (int) (0.2f * rate), (int) (0.3f * rate)), 0.8f * t, 1.0e-3f);
    // Under 0.7 T: open for the hold, then closed.
    Frames quiet = square ((int) (0.3f * rate), 0.5f * t, 2);
    const auto gains = traced (*gate, quiet, [] (const MorFX_Gate& g) { return g.getGain(); });
    const int hold = gate->getHoldFrames();
    EXPECT_EQ (hold, (int) (0.05f * rate));
    EXPECT_NEAR (gains[(std::size_t) (hold - 10)], 1.0f, 1.0e-3f);
    EXPECT_LT (gains[(std::size_t) (hold + (int) (0.1f * rate))], 1.0e-3f);
}

TEST (Gate, RangeZeroDoesNothingAudible)
{
    auto gate = made<MorFX_Gate> (44100.0f, { { 2, 1.0f }, { 3, 0.0f } });
    Frames frames = sine (44100, 440.0, 44100.0, 0.05f);
    run (*gate, frames);
    EXPECT_NEAR (peak (frames, 20000, 44100), 0.05f, 1.0e-4f);
    EXPECT_EQ (display (*gate, 2, 0.5f), "-20.0 dB");
}

// The pumper ducks at each division of the song, moved by the shift; sub-blocks of one host block (all handed
// the host block's position, as the engine does) duck where whole host blocks do.
TEST (Pumper, DucksOnTheDivisions)
{
    const float rate = 44100.0f;
    const auto duckStarts = [rate] (float shift, int subBlock)
    {
        FX_Pumper pumper;
        configure (pumper, rate, { { 0, 1.0f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.0f }, { 5, shift }, { 6, 0.3f } });
        Frames frames (2 * (std::size_t) (2.0f * rate), 1.0f);
        const int hostBlock = 512;
        for (int start = 0; start + hostBlock <= (int) (frames.size() / 2); start += hostBlock)
        {
            const double position = start * 120.0 / (60.0 * rate);
            for (int sub = 0; sub < hostBlock; sub += subBlock)
            {
                bool silent = false;
                pumper.process (frames.data() + 2 * (start + sub), subBlock, position, &silent);
            }
        }
        std::vector<int> starts;
        for (std::size_t i = 1; i < frames.size() / 2; ++i)
            if (frames[2 * i] < 0.99f && frames[2 * i - 2] >= 0.99f)
                starts.push_back ((int) i);
        return starts;
    };
    const int division = (int) (0.5f * rate); // 1/4 at 120 bpm
    // Shift +100 ms: each duck a tenth of a second after the beat.
    const auto late = duckStarts (1.0f, 512);
    ASSERT_EQ (late.size(), 4u);
    for (std::size_t k = 0; k < late.size(); ++k)
        EXPECT_NEAR (late[k], (int) (0.1f * rate) + (int) k * division, 2) << k;
    const auto cut = duckStarts (1.0f, 64);
    ASSERT_EQ (cut.size(), late.size());
    for (std::size_t k = 0; k < late.size(); ++k)
        EXPECT_NEAR (cut[k], late[k], 1) << k;
    // Shift -100 ms: a tenth of a second before each beat (the first one straight away).
    const auto early = duckStarts (0.0f, 32);
    ASSERT_GE (early.size(), 4u);
    EXPECT_NEAR (early[1], division - (int) (0.1f * rate), 2);

    FX_Pumper pumper;
    EXPECT_EQ (display (pumper, 6, 1.0f), "1/32T");
    EXPECT_EQ (display (pumper, 6, 0.0f), "Bar");
    EXPECT_EQ (display (pumper, 5, 0.5f), "-20 ms");
    EXPECT_EQ (display (pumper, 5, 1.0f), "100 ms");
    EXPECT_EQ (display (pumper, -1, 0.0f), "Pumper");
}

// Depth 0 never moves the gain from 1; a new depth taken at a trigger while the gain is down carries on from
// the present gain.
TEST (Pumper, GainMovesWithoutJumps)
{
    const float rate = 44100.0f;
    FX_Pumper still;
    configure (still, rate, { { 0, 0.0f }, { 6, 0.9f } });
    Frames frames (2 * 44100, 1.0f);
    run (still, frames);
    EXPECT_EQ (peak (frames, 0, 44100), 1.0f);
    EXPECT_GE (*std::min_element (frames.begin(), frames.end()), 1.0f);

    FX_Pumper pumper;
    configure (pumper, rate, { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 3, 1.0f }, { 6, 0.9f } });
    Frames level (2 * 44100, 1.0f);
    float largest = 0.0f, previous = 1.0f;
    for (int start = 0; start < 44100; start += 441)
    {
        pumper.setParameter (0, (start / 441) % 2 == 0 ? 0.2f : 0.9f);
        bool silent = false;
        pumper.process (level.data() + 2 * start, 441, start / 22050.0, &silent);
        for (int i = start; i < start + 441; ++i)
        {
            largest = std::max (largest, std::fabs (level[2 * (std::size_t) i] - previous));
            previous = level[2 * (std::size_t) i];
        }
    }
    EXPECT_LT (largest, 0.01f);
}

// With Lo/Hi in the middle, Mid at full and no drive, the three bands sum back to the input.
TEST (MultiBand, BandsSumFlatAtNeutralSettings)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        auto multi = made<MorFX_MultiBand> (rate, { { 0, 0.5f }, { 2, 0.0f }, { 3, 0.5f }, { 4, 1.0f } });
        EXPECT_FLOAT_EQ (multi->getLowGain(), 1.0f);
        EXPECT_FLOAT_EQ (multi->getMidGain(), 1.0f);
        EXPECT_FLOAT_EQ (multi->getHighGain(), 1.0f);
        for (double hz : { 40.0, 400.0, 4000.0, 15000.0 })
        {
            Frames frames = sine ((int) (0.2f * rate), hz, rate, 0.5f);
            const Frames input = frames;
            run (*multi, frames);
            EXPECT_LE (largestDifference (frames, input, 0, (int) (0.2f * rate)), 1.0e-5f) << hz << " at " << rate;
        }
    }
}

// Drive compresses each band by its own level; Lo/Hi at its ends mutes one band.
TEST (MultiBand, DriveCompressesAndLoHiMutes)
{
    const float rate = 44100.0f;
    const auto level = [rate] (std::initializer_list<Setting> settings, double hz, float in)
    {
        auto multi = made<MorFX_MultiBand> (rate, settings);
        Frames frames = sine ((int) (0.5f * rate), hz, rate, in);
        run (*multi, frames);
        return peak (frames, (int) (0.4f * rate), (int) (0.5f * rate));
    };
    const double gain = decibels (level ({ { 2, 1.0f } }, 50.0, 0.5f) / level ({ { 2, 1.0f } }, 50.0, 0.05f));
    EXPECT_LT (gain, 20.0 - 6.0);
    EXPECT_LT (level ({ { 2, 0.0f }, { 3, 0.0f } }, 10000.0, 0.5f), 0.01f);
    EXPECT_LT (level ({ { 2, 0.0f }, { 3, 1.0f } }, 30.0, 0.5f), 0.05f);
    MorFX_MultiBand multi;
    EXPECT_EQ (display (multi, 3, 0.0f), "100 : 0");
    EXPECT_EQ (name (multi, -1), "Multiband Comp");
}
