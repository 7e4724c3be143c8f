#include "dsp/common/UnitValue.h"
#include "dsp/effects/modulation/MorFX_QuadChorus.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace effect_test;

namespace
{
// Tone just above the middle: the high-pass output at its lowest corner, all but transparent.
constexpr float transparentTone = 0.5001f;

std::unique_ptr<MorFX_QuadChorus> chorus (float rate, std::initializer_list<Setting> settings)
{
    auto effect = std::make_unique<MorFX_QuadChorus>();
    configure (*effect, rate, settings);
    takeChanges (*effect);
    return effect;
}

// The area of a pulse around a (possibly fractional) position, measured against the level just after it.
double pulseAt (const Frames& frames, int channel, double position)
{
    const int centre = (int) std::lround (position);
    double baseline = 0.0;
    for (int i = centre + 5; i < centre + 15; ++i)
        baseline += frames[2 * (std::size_t) i + (std::size_t) channel];
    baseline /= 10.0;
    double sum = 0.0;
    for (int i = centre - 3; i <= centre + 3; ++i)
        sum += frames[2 * (std::size_t) i + (std::size_t) channel] - baseline;
    return sum;
}

// A unit impulse on the left input after a settling stretch of silence; returns the processed frames.
Frames impulseResponse (MorFX& effect, int settle, int length)
{
    Frames frames (2 * (std::size_t) (settle + length), 0.0f);
    frames[2 * (std::size_t) settle] = 1.0f;
    run (effect, frames);
    return frames;
}
} // namespace

TEST (QuadChorus, NamesAndDisplayTexts)
{
    MorFX_QuadChorus effect;
    const char* names[] = { "Mix", "", "Rate", "Depth", "Pre Del", "Tone", "Feedback", "", "", "", "", "" };
    for (int i = 0; i < MorFX::numParameters; ++i)
    {
        EXPECT_EQ (name (effect, i), names[i]) << i;
        EXPECT_FALSE (effect.isSwitch (i)) << i;
        EXPECT_EQ (effect.getNumSteps (i), 127) << i;
    }
    EXPECT_EQ (name (effect, -1), "Quad Chorus");

    struct Case
    {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0.5f, "50 %" },    { 1, 0.2f, "20 %" },   { 2, 0.5f, "1.00 Hz" }, { 2, 1.0f, "20.00 Hz" },
        { 2, 0.0f, "0.05 Hz" }, { 3, 0.25f, "25 %" },  { 4, 0.0f, " 0.0 ms" }, { 4, 0.5f, "12.0 ms" },
        { 4, 1.0f, "24.0 ms" }, { 5, 0.0f, "-100 %" }, { 5, 0.75f, "50 %" },   { 5, 1.0f, "100 %" },
        { 6, 0.3f, "30 %" },    { 11, 1.0f, "100 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (display (effect, c.index, c.value), c.text) << c.index << " at " << c.value;

    // -1 shows the stored value: the constructed defaults.
    EXPECT_EQ (display (effect, 2, -1.0f), "1.00 Hz");
    EXPECT_EQ (display (effect, 4, -1.0f), " 0.0 ms");
    EXPECT_EQ (display (effect, 5, -1.0f), "-100 %");
    EXPECT_NEAR (effect.parseParameterText (2, "20.00 Hz"), 1.0f, 1e-4f);
}

TEST (QuadChorus, WorkingValues)
{
    for (float rate : testRates)
    {
        auto effect = chorus (rate, { { 2, 0.25f }, { 3, 0.5f }, { 4, 0.5f }, { 5, 0.5f }, { 6, 1.0f } });
        EXPECT_NEAR (effect->getDepthSamples(), (0.048f - 0.032f * 0.25f) * rate * 0.25f, 1e-3f * rate) << rate;
        EXPECT_NEAR (effect->getPreDelaySamples(), 0.012f * rate + 1.0f, 1e-3f) << rate;
        EXPECT_NEAR (effect->getLfoIncrement(), 108.8f * std::sqrt (1.0f / 20.0f) / rate, 1e-6f) << rate;
        // The middle tone setting is the widest low-pass.
        EXPECT_FALSE (effect->isToneHighPass());
        EXPECT_NEAR (effect->getToneCoefficient(), 44000.0f / rate, 1e-5f) << rate;
        EXPECT_FLOAT_EQ (effect->getFeedback(), -0.24f);

        // Just above the middle the high-pass output takes over with its lowest corner.
        effect->setParameter (5, 0.5001f);
        takeChanges (*effect);
        EXPECT_TRUE (effect->isToneHighPass());
        EXPECT_NEAR (effect->getToneCoefficient(), 50.0f / rate, 1e-6f) << rate;

        // Feedback 0 still feeds back a little.
        effect->setParameter (6, 0.0f);
        takeChanges (*effect);
        EXPECT_FLOAT_EQ (effect->getFeedback(), -0.01f);

        // The unnamed parameter 1 sets the LFO rate as Rate does.
        const float byRate = effect->getLfoIncrement();
        effect->setParameter (1, 0.9f);
        takeChanges (*effect);
        const float byAlias = effect->getLfoIncrement();
        effect->setParameter (2, 0.9f);
        takeChanges (*effect);
        EXPECT_EQ (byAlias, effect->getLfoIncrement());
        EXPECT_GT (byAlias, byRate);
    }

    // Below 44.1 kHz the widest tone setting is held where the filter stays stable.
    EXPECT_LE (chorus (32000.0f, { { 5, 0.5f } })->getToneCoefficient(), 1.0f);
}

TEST (QuadChorus, MixLevelsAndEchoPosition)
{
    for (float rate : testRates)
    {
        const int settle = 4096;

        // Mix 0 passes the input unchanged.
        {
            auto effect = chorus (rate, { { 0, 0.0f }, { 4, 0.3f }, { 6, 1.0f } });
            Frames frames = noise (8192);
            const Frames input = frames;
            run (*effect, frames);
            EXPECT_EQ (frames, input) << rate;
        }

        struct Case
        {
            float mix, dry, wet; // dry gain, and the echo of a unit impulse (two taps read the mono line)
        };
        for (const Case c : { Case { 1.0f, 0.0f, 0.5f }, Case { 0.5f, 0.75f, 0.375f } })
        {
            auto effect = chorus (rate, { { 0, c.mix }, { 3, 0.0f }, { 4, 0.5f }, { 5, transparentTone }, { 6, 0.0f } });
            const double delay = 0.012 * rate + 1.0;
            const Frames frames = impulseResponse (*effect, settle, (int) (3 * delay) + 64);
            EXPECT_NEAR (frames[2 * (std::size_t) settle], c.dry, 1e-6f) << rate;
            EXPECT_NEAR (frames[2 * (std::size_t) settle + 1], 0.0f, 1e-6f) << rate;
            for (int channel : { 0, 1 })
                EXPECT_NEAR (pulseAt (frames, channel, settle + delay), c.wet, 0.01) << rate << " mix " << c.mix;
        }
    }
}

TEST (QuadChorus, FeedbackRecirculatesTheWetSum)
{
    for (float rate : testRates)
        for (float fb : { 0.0f, 0.5f, 1.0f })
        {
            auto effect = chorus (rate, { { 0, 1.0f }, { 3, 0.0f }, { 4, 0.25f }, { 5, transparentTone }, { 6, fb } });
            const double delay = 0.006 * rate + 1.0;
            const int settle = 4096;
            const Frames frames = impulseResponse (*effect, settle, (int) (3 * delay) + 64);
            const double first = pulseAt (frames, 0, settle + delay);
            const double second = pulseAt (frames, 0, settle + 2 * delay);
            // Four taps of the wet sum go back into the line.
            EXPECT_NEAR (second / first, 4.0 * (-0.01 - 0.23 * fb), 0.01) << rate << " feedback " << fb;
        }
}

// Two taps of one channel sweep in opposite directions, so a sine through them beats: the sum vanishes
// when the taps are half a period apart. At depth d samples a sine of rate / 2d just reaches that null
// at the LFO's turning points, and one 20 % lower never does.
TEST (QuadChorus, ModulationDepthAndRate)
{
    for (float rate : testRates)
    {
        const float rateValue = 0.75f, depthValue = 0.5f;
        const double depthSamples = (0.048 - 0.032 * rateValue) * rate * depthValue * depthValue;
        const double nullHz = rate / (2.0 * depthSamples);
        const double lfoHz = 108.8 * std::exp (5.991464 * rateValue - 2.995732) / 512.0;

        for (double ratio : { 1.0, 0.8 })
        {
            auto effect = chorus (
                rate,
                { { 0, 1.0f }, { 2, rateValue }, { 3, depthValue }, { 4, 0.0f }, { 5, transparentTone }, { 6, 0.0f } });
            const double hz = nullHz * ratio;
            const int total = (int) (2.5 * rate);
            Frames frames = sine (total, hz, rate, 0.5f);
            run (*effect, frames);

            const int window = (int) std::ceil (rate / hz);
            for (int channel : { 0, 1 })
            {
                double lowest = 1.0, highest = 0.0;
                std::vector<double> nullTimes;
                bool inNull = false;
                int nullStart = 0;
                for (int start = (int) (0.3 * rate); start + window < total; start += window)
                {
                    double envelope = 0.0;
                    for (int i = start; i < start + window; ++i)
                        envelope = std::max (envelope,
                                             (double) std::fabs (frames[2 * (std::size_t) i + (std::size_t) channel]));
                    lowest = std::min (lowest, envelope);
                    highest = std::max (highest, envelope);
                    if (envelope < 0.05 && ! inNull)
                    {
                        inNull = true;
                        nullStart = start;
                    }
                    else if (envelope >= 0.05 && inNull)
                    {
                        inNull = false;
                        nullTimes.push_back ((nullStart + start) / 2.0 / rate);
                    }
                }

                EXPECT_NEAR (highest, 0.5, 0.03) << rate << " channel " << channel;
                if (ratio == 1.0)
                {
                    EXPECT_LT (lowest, 0.04) << rate << " channel " << channel;
                    // Nulls come at both turning points of the LFO: twice per cycle.
                    ASSERT_GE (nullTimes.size(), 3u) << rate << " channel " << channel;
                    const double spacing = (nullTimes.back() - nullTimes.front()) / (double) (nullTimes.size() - 1);
                    const double expected = 0.5 / (lfoHz * (channel == 0 ? 1.0 : 1.41));
                    EXPECT_NEAR (spacing, expected, 0.03 * expected) << rate << " channel " << channel;
                }
                else
                {
                    EXPECT_NEAR (lowest, 0.5 * std::cos (0.4 * M_PI), 0.03) << rate << " channel " << channel;
                }
            }
        }
    }
}

TEST (QuadChorus, ToneFiltersTheWetSignal)
{
    struct Case
    {
        const char* what;
        float tone;
        double hz, level; // wet level relative to a transparent line
        double tolerance;
    };
    const Case cases[] = {
        { "low-pass keeps the bass", 0.0f, 100, 1.0, 0.05 },
        { "low-pass dulls the top", 0.0f, 8000, 0.0, 0.05 },
        { "widest low-pass keeps the middle", 0.5f, 1000, 1.0, 0.1 },
        { "high-pass keeps the top", 1.0f, 10000, 1.0, 0.15 },
        { "high-pass thins the bass", 1.0f, 60, 0.0, 0.05 },
    };
    for (float rate : testRates)
        for (const auto& c : cases)
        {
            auto effect = chorus (rate, { { 0, 1.0f }, { 3, 0.0f }, { 5, c.tone }, { 6, 0.0f } });
            const int settle = (int) (0.2 * rate);
            Frames frames = sine (settle + (int) (0.1 * rate), c.hz, rate, 0.5f);
            run (*effect, frames);
            // A unit line gives a wet amplitude of 0.5: two taps at wet gain 0.25 of both inputs.
            const double level = rms (frames, 0, settle, (int) (frames.size() / 2)) / (0.5 / std::sqrt (2.0));
            EXPECT_NEAR (level, c.level, c.tolerance) << c.what << " at " << rate;
        }
}

TEST (QuadChorus, TailAndSilence)
{
    auto effect = chorus (48000.0f, {});
    EXPECT_EQ (silentBlocksProcessed (*effect, 1000, 1000), 200000 / 1000 + 1);

    // Before a rate is given there is no line and nothing is processed.
    MorFX_QuadChorus fresh;
    Frames untouched = noise (64);
    const Frames input = untouched;
    run (fresh, untouched);
    EXPECT_EQ (untouched, input);

    Frames quiet (2 * 48000, 0.0f);
    auto loud = chorus (48000.0f, { { 0, 1.0f }, { 3, 1.0f }, { 5, 0.5f }, { 6, 1.0f } });
    run (*loud, quiet);
    for (float x : quiet)
        ASSERT_LT (std::fabs (x), 1e-6f);
}

TEST (QuadChorus, HostileInputRatesAndParametersStayFinite)
{
    for (float rate : { 22050.0f, 32000.0f, 44100.0f, 192000.0f })
        for (float tone : { 0.0f, 0.5f, 1.0f })
        {
            auto effect = chorus (rate, { { 0, 1.0f }, { 2, 1.0f }, { 3, 1.0f }, { 4, 1.0f }, { 5, tone }, { 6, 1.0f } });
            Frames frames = noise ((int) rate);
            run (*effect, frames);
            double peak = 0.0;
            for (float x : frames)
                peak = std::max (peak, (double) std::fabs (x));
            EXPECT_LT (peak, 4.0) << rate << " tone " << tone;
            expectFiniteUnderHostileInput (*effect);
        }

    auto effect = chorus (48000.0f, {});
    for (float hostile : { std::numeric_limits<float>::quiet_NaN(), -5.0f, 40.0f, std::numeric_limits<float>::infinity() })
    {
        for (int i = 0; i < MorFX::numParameters; ++i)
            effect->setParameter (i, unitValueFromOutside (hostile, 0.0f));
        Frames frames = noise (4096);
        run (*effect, frames);
        EXPECT_TRUE (allFinite (frames)) << hostile;
    }

    // A rate that is no rate is taken as 44.1 kHz, as by every effect; an absurdly low one (held at 8 kHz) still
    // keeps every index inside the line.
    effect->setSampleRate (0.0f);
    effect->setSampleRate (std::numeric_limits<float>::quiet_NaN());
    effect->setSampleRate (5.0f);
    Frames frames = noise (4096);
    run (*effect, frames);
    EXPECT_TRUE (allFinite (frames));
}
