#include "dsp/effects/modulation/PhaserFamily.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <utility>

using namespace effect_test;

namespace
{
// Frequencies of the notches (local minima below -20 dB against the passband) of a response function sampled
// on a logarithmic grid from 30 Hz to 0.49 of the rate.
template <typename Magnitude>
std::vector<double> notchesOf (Magnitude magnitude, double rate)
{
    std::vector<double> hz, level;
    for (double f = 30.0; f < 0.49 * rate; f *= 1.004)
    {
        hz.push_back (f);
        level.push_back (magnitude (f));
    }
    std::vector<double> notches;
    for (std::size_t i = 1; i + 1 < level.size(); ++i)
        if (level[i] < level[i - 1] && level[i] <= level[i + 1] && level[i] < 0.15)
            notches.push_back (hz[i]);
    return notches;
}

// The ideal phaser at Mix 0.5: 0.75 (x + A^n x) over n all-pass stages of one coefficient, normalised to 1.
std::vector<double> modelNotches (double a, int stages, double rate)
{
    return notchesOf (
        [&] (double f)
        {
            const std::complex<double> z1 = std::polar (1.0, -2.0 * M_PI * f / rate);
            const auto h = std::pow ((a + z1) / (1.0 + a * z1), stages);
            return std::abs (1.0 + h) / 2.0;
        },
        rate);
}

// The measured response of a channel to an impulse at `at`, over `length` frames, normalised like the model.
std::vector<double> measuredNotches (const Frames& frames, int channel, int at, int length, double rate)
{
    return notchesOf (
        [&] (double f)
        {
            std::complex<double> sum = 0.0;
            for (int n = 0; n < length; ++n)
                sum += (double) frames[2 * (std::size_t) (at + n) + (std::size_t) channel]
                       * std::polar (1.0, -2.0 * M_PI * f * n / rate);
            return std::abs (sum) / 1.5;
        },
        rate);
}

struct PhaserCase
{
    const char* name;
    MorFX* (*make)();
    int stages; // all-pass stages between the input and the left output at Mix 0.5
    float impulse; // the impulse on each channel (the deep phaser sums them)
};

void PrintTo (const PhaserCase& c, std::ostream* os)
{
    *os << c.name;
}

template <typename T>
MorFX* makeOne()
{
    return new T();
}
} // namespace

class PhaserNotches : public ::testing::TestWithParam<PhaserCase>
{
};

// With the sweep frozen at its middle (Depth 0) each phaser shows the notches of its stages at the Centre's
// coefficient: two for four stages, six for twelve.
TEST_P (PhaserNotches, NotchCountAndPlaceFollowTheCentre)
{
    const auto& c = GetParam();
    for (float rate : { 44100.0f, 96000.0f })
        for (float centreValue : { 0.3f, 0.6f })
        {
            std::unique_ptr<MorFX> phaser (c.make());
            const int centreIndex = c.stages == 12 ? 5 : 6;
            configure (*phaser, rate, { { 0, 0.5f }, { 3, 0.0f }, { centreIndex, centreValue } });
            const int at = 512, length = (int) (0.04 * rate);
            Frames frames = silence (at + length);
            frames[2 * at] = frames[2 * at + 1] = c.impulse;
            run (*phaser, frames);
            const double cube = std::pow (29.5 * centreValue, 3.0);
            const auto expected = modelNotches ((cube + 500.0) / rate - 1.0, c.stages, rate);
            const auto measured = measuredNotches (frames, 0, at, length, rate);
            ASSERT_EQ (measured.size(), expected.size()) << c.name << " at " << rate;
            // n stages give n / 2 notches over the whole band; the outermost of twelve may lie beyond the measured one.
            ASSERT_GE (expected.size(), (std::size_t) c.stages / 2 - 1);
            for (std::size_t k = 0; k < expected.size(); ++k)
                EXPECT_NEAR (measured[k], expected[k], 0.02 * expected[k]) << c.name << " notch " << k;
        }
}

INSTANTIATE_TEST_SUITE_P (Phasers, PhaserNotches,
                          ::testing::Values (PhaserCase { "Phaser", &makeOne<MorFX_Phaser>, 4, 1.0f },
                                             PhaserCase { "Deep Phaser", &makeOne<MorFX_DeepPhaser>, 12, 0.5f }),
                          [] (const auto& testCase)
                          { return std::string (testCase.param.stages == 4 ? "four" : "twelve"); });

// The sweep runs from the Centre (middle of the LFO cycle, where it starts) to the Centre plus the Depth's span
// (the ends of the cycle): at 0.05 Hz the notches sit at the centre's places at first and near the top of the
// span after ten seconds.
TEST (Phaser, SweepRangeFollowsCentreAndDepth)
{
    const float rate = 44100.0f, centreValue = 0.4f, depthValue = 1.0f;
    MorFX_Phaser phaser;
    configure (phaser, rate, { { 0, 0.5f }, { 2, 0.0f }, { 3, depthValue }, { 6, centreValue } });
    const int first = 512, late = (int) (9.85 * rate), length = 2048;
    Frames frames = silence (late + length);
    frames[2 * first] = frames[2 * first + 1] = 1.0f;
    frames[2 * (std::size_t) late] = frames[2 * (std::size_t) late + 1] = 1.0f;
    run (phaser, frames);

    const double centre = (std::pow (29.5 * centreValue, 3.0) + 500.0) / rate - 1.0;
    const double span = 160.0 * 160.0 * depthValue * depthValue / rate;
    // The LFO is p^2 with p rising 0.1 per second: about 0.98 at the late impulse.
    const double p = 2.0 * 0.05 * (late + length / 2) / rate;
    const auto start = measuredNotches (frames, 0, first, length, rate);
    const auto end = measuredNotches (frames, 0, late, length, rate);
    const auto expectedStart = modelNotches (centre, 4, rate);
    const auto expectedEnd = modelNotches (centre + p * p * span, 4, rate);
    ASSERT_EQ (start.size(), 2u);
    ASSERT_EQ (end.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k)
    {
        EXPECT_NEAR (start[k], expectedStart[k], 0.02 * expectedStart[k]) << k;
        EXPECT_NEAR (end[k], expectedEnd[k], 0.04 * expectedEnd[k]) << k;
        EXPECT_GT (end[k], 1.5 * start[k]) << k; // the span moves the notches up
    }
}

// The LFO runs at the shown rate: the level of a tone through the phaser repeats with the LFO's period.
TEST (Phaser, LevelRepeatsAtTheShownRate)
{
    const float rate = 48000.0f, rateValue = 0.75f;
    MorFX_Phaser phaser;
    configure (phaser, rate, { { 0, 0.5f }, { 2, rateValue }, { 3, 0.8f }, { 6, 0.5f } });
    const double lfoHz = displayedNumber (phaser, 2, rateValue);
    Frames frames = sine ((int) (3.0 * rate), 1500.0, rate, 0.4f);
    run (phaser, frames);
    const int window = 128;
    const auto level = levelTrack (frames, 0, window, 4800);
    const double expected = rate / lfoHz / window;
    const double period = repetitionPeriod (level, (int) (0.7 * expected), (int) (1.4 * expected));
    EXPECT_NEAR (period * window / rate, 1.0 / lfoHz, 0.02 / lfoHz);
}

// Feedback 0, Mix 1: wet only, an all-pass that keeps every level; the bi-phaser at Mix 0 passes the input.
TEST (Phaser, MixEndsAreAllPassAndDry)
{
    const float rate = 48000.0f;
    MorFX_Phaser phaser;
    configure (phaser, rate, { { 0, 1.0f }, { 4, 0.0f } });
    Frames frames = sine (48000, 2000.0, rate, 0.4f);
    run (phaser, frames);
    EXPECT_NEAR (rms (frames, 0, 4800, 48000), 0.4 / std::sqrt (2.0), 0.005);

    MorFX_BiPhaser bi;
    configure (bi, rate, { { 0, 0.0f }, { 4, 0.5f } });
    Frames input = sine (4800, 2000.0, rate, 0.4f);
    Frames passed = input;
    run (bi, passed);
    EXPECT_LE (largestDifference (passed, input, 0, 4800), 1.0e-6f);
    EXPECT_EQ (name (bi, -1), "Bi-Phaser");
}

// A mono input gives a stereo output from the deep phaser: its right side has its own last stage.
TEST (DeepPhaser, MonoInGivesStereoOut)
{
    const float rate = 48000.0f;
    MorFX_DeepPhaser deep;
    configure (deep, rate, { { 0, 1.0f }, { 3, 0.7f } });
    Frames frames = sine (48000, 700.0, rate, 0.3f);
    run (deep, frames);
    double difference = 0.0;
    for (int i = 4800; i < 48000; ++i)
        difference = std::max (difference,
                               (double) std::fabs (frames[2 * (std::size_t) i] - frames[2 * (std::size_t) i + 1]));
    EXPECT_GT (difference, 0.05);
    EXPECT_EQ (display (deep, 6, 0.25f), "-50 %");
    EXPECT_EQ (display (deep, 5, 0.5f), "180 deg");
}

// A loud input with Env Mod at either end pushes the coefficient to its bounds and the output stays finite
// and bounded at the lowest rate, where the sweep laws leave the stable range.
TEST (DeepPhaser, EnvelopeBendsStayStable)
{
    for (float envMod : { 0.0f, 1.0f })
    {
        MorFX_DeepPhaser deep;
        configure (deep, 8000.0f, { { 0, 1.0f }, { 3, 1.0f }, { 4, 1.0f }, { 5, 1.0f }, { 6, envMod } });
        Frames frames = noise (16000, 1.0f);
        run (deep, frames);
        ASSERT_TRUE (allFinite (frames));
        EXPECT_LT (peak (frames, 0, 16000), 40.0f);
    }
}

// Under a steady tone the envelope pins the deep phaser's stages at one end or the other of Env Mod's sides; a
// step across the middle would sweep all twelve stages through the band within milliseconds (the bend is
// exponential in Env Mod), bending the tone's pitch on the way (by 4 to 12 semitones over 10 ms). The output is
// handed over to a second chain at the new setting instead: the tone keeps its pitch within 30 cents while the
// two chains' phases meet, neither the peak nor the largest sample step pass those of the steady sounds at the
// two settings, and half a second later the phaser plays what one set there from the start plays (the stages
// near -1 ring out a residue below -60 dB).
TEST (DeepPhaser, EnvModStepsHandOverWithoutBendingThePitch)
{
    const int stepAt = (int) (1.5f * stepTestRate) / stepTestBlock * stepTestBlock, after = (int) stepTestRate;
    const int total = stepAt + after, settled = stepAt + (int) (0.5f * stepTestRate);
    const int window = (int) (0.01f * stepTestRate);
    for (auto [from, to] :
         { std::pair { 0.25f, 0.75f }, std::pair { 0.75f, 0.25f }, std::pair { 0.5f, 0.0f }, std::pair { 0.5f, 1.0f } })
    {
        const Frames stepped = sineThroughStep<MorFX_DeepPhaser> ({ { 6, from } }, total, stepAt, 6, to);
        const Frames atTo = sineThroughStep<MorFX_DeepPhaser> ({ { 6, to } }, total, 0, 6, to);
        double worstCents = 0.0;
        for (int start = stepAt; start + window <= settled; start += window / 2)
            for (int channel = 0; channel < 2; ++channel)
                worstCents = std::max (
                    worstCents,
                    std::fabs (cents (pitchHz (stepped, channel, stepTestRate, start, start + window), 440.0)));
        const float steadyStep = std::max (largestStep (stepped, stepAt - after / 2, stepAt),
                                           largestStep (atTo, stepAt, total));
        const float steadyPeak = std::max (peak (stepped, stepAt - after / 2, stepAt), peak (atTo, stepAt, total));
        EXPECT_LE (worstCents, 30.0) << from << " -> " << to;
        EXPECT_LE (largestStep (stepped, stepAt, total), 1.01f * steadyStep) << from << " -> " << to;
        EXPECT_LE (peak (stepped, stepAt, total), 1.01f * steadyPeak) << from << " -> " << to;
        EXPECT_LE (largestDifference (stepped, atTo, settled, total), 1.0e-3f) << from << " -> " << to;
    }
}

// A setting that changes again while the output is being handed over is taken by the next handover: the phaser
// ends on the last setting asked for.
TEST (DeepPhaser, AnEnvModChangedDuringAHandoverIsTakenAfterIt)
{
    const int stepAt = (int) stepTestRate, total = 3 * stepAt, settled = 2 * stepAt;
    const Frames stepped = sineThroughSteps<MorFX_DeepPhaser> (
        { { 6, 0.25f } }, total, 6, { { stepAt, 0.75f }, { stepAt + 1024, 0.4f }, { stepAt + 2048, 0.6f } });
    const Frames atLast = sineThroughSteps<MorFX_DeepPhaser> ({ { 6, 0.6f } }, total, 6, {});
    EXPECT_LE (largestDifference (stepped, atLast, settled, total), 1.0e-3f);
}
