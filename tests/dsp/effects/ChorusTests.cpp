#include "dsp/effects/modulation/SweptDelayFamily.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace effect_test;

namespace
{
// A new effect configured, its values not yet taken: its first block takes them.
template <typename Effect>
std::unique_ptr<Effect> configuredOnly (float rate, std::initializer_list<Setting> settings)
{
    auto effect = std::make_unique<Effect>();
    configure (*effect, rate, settings);
    return effect;
}

// A sine on the left input only (or on both).
Frames tone (int count, double hz, float rate, bool bothSides)
{
    Frames frames = sine (count, hz, rate, 0.4f);
    if (! bothSides)
        for (std::size_t i = 1; i < frames.size(); i += 2)
            frames[i] = 0.0f;
    return frames;
}
} // namespace

TEST (Chorus, NamesAndTexts)
{
    MorFX_Chorus chorus;
    MorFX_SpaceChorus space;
    MorFX_Ensemble ensemble;
    EXPECT_EQ (name (chorus, -1), "Chorus");
    EXPECT_EQ (name (space, -1), "Space Chorus");
    EXPECT_EQ (name (ensemble, -1), "Ensemble");
    EXPECT_EQ (name (chorus, 1), "");
    EXPECT_EQ (name (chorus, 4), "Pre Del");
    EXPECT_EQ (name (space, 5), "Crossover");
    EXPECT_EQ (name (ensemble, 4), "Shimmer");
    EXPECT_EQ (name (ensemble, 5), "Width");
    EXPECT_EQ (display (chorus, 4, 0.5f), "12.0 ms");
    EXPECT_EQ (display (space, 2, 0.5f), "1.00 Hz");
    EXPECT_EQ (display (ensemble, 4, 0.5f), "50 %");
    // Typed Pre Del reads in milliseconds, as it is shown.
    EXPECT_EQ (display (chorus, 4, chorus.parseParameterText (4, "7.5")), " 7.5 ms");
    EXPECT_EQ (display (space, 4, space.parseParameterText (4, "12 ms")), "12.0 ms");
    EXPECT_FLOAT_EQ (chorus.parseParameterText (4, "400 ms"), 1.0f);
}

// Index 1 is a second Rate: a value written there sets the rate as index 2 would.
TEST (Chorus, IndexOneSetsTheRate)
{
    MorFX_Chorus chorus;
    chorus.setSampleRate (48000.0f);
    chorus.setParameter (1, 1.0f);
    takeChanges (chorus);
    EXPECT_NEAR (chorus.getRateHz(), 20.0f, 0.01f);
    // The depth shrinks as 0.02 / Hz above 0.833 Hz.
    EXPECT_NEAR (chorus.getDepthSamples(), 0.001f * 48000.0f * 0.25f * 0.5f, 0.01f);
}

// The sweep of the taps, heard as the delay of a sine: the left LFO runs at 0.42108 times the shown rate and
// the right one 1.41 times faster; each swings over twice the depth above the pre-delay.
TEST (Chorus, SweepFollowsTheShownRateAndDepth)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        const float rateValue = 0.7f;
        auto chorus = configuredOnly<MorFX_Chorus> (rate, { { 0, 1.0f }, { 2, rateValue }, { 3, 1.0f }, { 4, 0.2f } });
        const double shownHz = displayedNumber (*chorus, 2, rateValue);
        const double hz = 300.0;
        Frames frames = tone ((int) (4.0 * rate), hz, rate, true);
        run (*chorus, frames);
        const int window = (int) std::lround (2.0 * rate / hz);
        const double depth = std::min (0.024, 0.02 / std::exp (5.991464 * rateValue - 2.995732)) * rate * 0.5;
        for (int channel : { 0, 1 })
        {
            const auto track = delayTrack (frames, channel, hz, rate, window, (int) (0.1 * rate));
            const double lfoHz = shownHz * 0.42108 * (channel == 0 ? 1.0 : 1.41);
            const double expected = rate / lfoHz / window;
            const double period = repetitionPeriod (track, (int) (0.7 * expected), (int) (1.4 * expected));
            EXPECT_NEAR (period * window / rate, 1.0 / lfoHz, 0.02 / lfoHz) << rate << " channel " << channel;
            EXPECT_NEAR (rangeOf (track), 2.0 * depth, 0.05 * depth) << rate << " channel " << channel;
        }
    }
}

TEST (Chorus, MixSetsDryAndWetLevels)
{
    const float rate = 48000.0f;
    // Mix 0: dry only, untouched.
    auto dryOnly = configuredOnly<MorFX_Chorus> (rate, { { 0, 0.0f } });
    Frames frames = tone (4800, 440.0, rate, true);
    const Frames input = frames;
    run (*dryOnly, frames);
    EXPECT_LE (largestDifference (frames, input, 0, 4800), 1.0e-6f);
    // Mix 1: the wet tap of L + R at half gain, as loud as one input channel.
    auto wetOnly = configuredOnly<MorFX_Chorus> (rate, { { 0, 1.0f } });
    Frames wet = tone (9600, 440.0, rate, true);
    run (*wetOnly, wet);
    EXPECT_NEAR (rms (wet, 0, 4800, 9600), 0.4 / std::sqrt (2.0), 0.01);
}

// The space chorus: one triangle sweeping the two taps in opposite directions at 0.22725 times the shown rate.
// Fed on the left only, the right side hears the left tap and the left side its negation.
TEST (SpaceChorus, TriangleSweepFollowsTheShownRate)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        const float rateValue = 0.8f, depthValue = 1.0f;
        auto space = configuredOnly<MorFX_SpaceChorus> (
            rate, { { 0, 1.0f }, { 2, rateValue }, { 3, depthValue }, { 4, 0.1f } });
        const double lfoHz = displayedNumber (*space, 2, rateValue) * 0.22725;
        const double hz = 300.0;
        Frames frames = tone ((int) (5.0 * rate), hz, rate, false);
        run (*space, frames);
        const int window = (int) std::lround (2.0 * rate / hz);
        const auto track = delayTrack (frames, 1, hz, rate, window, (int) (0.1 * rate));
        const double expected = rate / lfoHz / window;
        const double period = repetitionPeriod (track, (int) (0.7 * expected), (int) (1.4 * expected));
        EXPECT_NEAR (period * window / rate, 1.0 / lfoHz, 0.02 / lfoHz) << rate;
        // 48 ms - 32 ms * Rate of swing at full depth.
        const double swing = (0.048 - 0.032 * rateValue) * rate;
        EXPECT_NEAR (rangeOf (track), swing, 0.05 * swing) << rate;
    }
}

// The crossover keeps the lows out of the modulation: a low tone passes dry at full level at Mix 1.
TEST (SpaceChorus, CrossoverKeepsLowsSteady)
{
    const float rate = 48000.0f;
    auto space = configuredOnly<MorFX_SpaceChorus> (rate, { { 0, 1.0f }, { 3, 1.0f }, { 5, 1.0f } });
    Frames frames = tone ((int) (2.0 * rate), 60.0, rate, true);
    run (*space, frames);
    const auto level = levelTrack (frames, 0, (int) (rate / 60.0) * 4, (int) (0.5 * rate));
    EXPECT_LT (rangeOf (level), 0.05 * 0.4);
    EXPECT_NEAR (rms (frames, 0, (int) (0.5 * rate), (int) (2.0 * rate)), 0.4 / std::sqrt (2.0), 0.03);
}

// The ensemble's slow LFO runs at 0.84215 times the shown rate: the level of the three voices' sum repeats
// with that period.
TEST (Ensemble, ChorusRepeatsAtTheShownRate)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        const float rateValue = 0.55f;
        auto ensemble = configuredOnly<MorFX_Ensemble> (rate,
                                                        { { 0, 1.0f }, { 2, rateValue }, { 3, 1.0f }, { 4, 0.5f } });
        const double lfoHz = displayedNumber (*ensemble, 2, rateValue) * 0.84215;
        const double hz = 700.0;
        Frames frames = tone ((int) (5.0 * rate), hz, rate, true);
        run (*ensemble, frames);
        const int window = (int) std::lround (4.0 * rate / hz);
        const auto level = levelTrack (frames, 0, window, (int) (0.1 * rate));
        const double expected = rate / lfoHz / window;
        const double period = repetitionPeriod (level, (int) (0.7 * expected), (int) (1.4 * expected));
        EXPECT_NEAR (period * window / rate, 1.0 / lfoHz, 0.03 / lfoHz) << rate;
    }
}

// Width spreads the first two voices: 0 keeps both sides equal.
TEST (Ensemble, WidthSpreadsTheSides)
{
    const float rate = 48000.0f;
    for (float width : { 0.0f, 1.0f })
    {
        auto ensemble = configuredOnly<MorFX_Ensemble> (rate, { { 0, 1.0f }, { 3, 1.0f }, { 5, width } });
        Frames frames = tone (rate, 440.0, rate, true);
        run (*ensemble, frames);
        Frames side (frames.size());
        for (std::size_t i = 0; i < frames.size(); i += 2)
            side[i] = side[i + 1] = frames[i] - frames[i + 1];
        const double sideLevel = rms (side, 0, 4800, 48000);
        if (width == 0.0f)
            EXPECT_LT (sideLevel, 1.0e-6);
        else
            EXPECT_GT (sideLevel, 0.05);
    }
}
