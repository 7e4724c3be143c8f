#include "dsp/effects/resonant/MorFX_Wah.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <tuple>

using namespace effect_test;

namespace
{
constexpr float pedalMode = 1.5f / 2.9f;

// The frequency of the largest response of the left output to an impulse at `at`, over a logarithmic grid.
double responsePeak (const Frames& frames, int at, int length, double rate)
{
    double best = 0.0, bestLevel = -1.0;
    for (double f = 100.0; f < 0.45 * rate; f *= 1.005)
    {
        std::complex<double> sum = 0.0;
        for (int n = 0; n < length; ++n)
            sum += (double) frames[2 * (std::size_t) (at + n)] * std::polar (1.0, -2.0 * M_PI * f * n / rate);
        if (std::abs (sum) > bestLevel)
        {
            bestLevel = std::abs (sum);
            best = f;
        }
    }
    return best;
}
} // namespace

// In "Pedal Wah" the band-pass peak moves with the pedal: Pedal 0 sits at the coefficient floor 1700 / rate,
// Pedal 1 at 14900 / rate; the peak lies where the two-integrator filter puts that coefficient.
TEST (Wah, PeakMovesWithThePedal)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        double previous = 0.0;
        for (float pedal : { 0.0f, 0.5f, 1.0f })
        {
            MorFX_Wah wah;
            configure (wah, rate, { { 0, 1.0f }, { 4, pedal }, { 5, pedalMode }, { 6, 0.6f } });
            EXPECT_EQ (display (wah, 5, -1.0f), "Pedal Wah");
            const int at = (int) (0.3 * rate), length = (int) (0.05 * rate);
            Frames frames = silence (at + length);
            frames[2 * (std::size_t) at] = frames[2 * (std::size_t) at + 1] = 0.1f;
            run (wah, frames);
            const double k = (1700.0 + (14900.0 - 1700.0) * pedal * pedal) / rate;
            EXPECT_NEAR (wah.getCoefficient(), k, 1.0e-3 * k) << rate;
            const double expected = rate / M_PI * std::asin (0.5 * k);
            const double peakHz = responsePeak (frames, at, length, rate);
            EXPECT_NEAR (peakHz, expected, 0.06 * expected) << rate << " pedal " << pedal;
            EXPECT_GT (peakHz, 1.5 * previous);
            previous = peakHz;
        }
    }
}

// "Mod Wah": the coefficient follows the LFO, which runs at exactly the shown rate.
TEST (Wah, ModulatedWahFollowsTheShownRate)
{
    const float rate = 48000.0f, rateValue = 0.7f;
    MorFX_Wah wah;
    configure (wah, rate, { { 0, 1.0f }, { 2, rateValue }, { 3, 0.6f }, { 4, 0.5f }, { 5, 1.0f }, { 7, 0.5f } });
    const double hz = displayedNumber (wah, 2, rateValue);
    std::vector<double> track;
    Frames block = silence (256);
    for (int b = 0; b < (int) (3.0 * rate / 256); ++b)
    {
        bool silent = false;
        wah.process (block.data(), 256, 0.0, &silent);
        track.push_back (wah.getCoefficient());
    }
    const double expected = rate / hz / 256.0;
    const double period = repetitionPeriod (track, (int) (0.7 * expected), (int) (1.4 * expected));
    EXPECT_NEAR (period * 256.0 / rate, 1.0 / hz, 0.03 / hz);
}

// The talk box's vowel path: Vowel 0 stays on "OO" (300, 900); Vowel 1 is position 16 (450, 680).
TEST (TalkBox, VowelsFollowThePath)
{
    const float rate = 48000.0f;
    for (auto [vowel, f1, f2, text] :
         { std::tuple { 0.0f, 300.0f, 900.0f, "OO" }, std::tuple { 1.0f, 450.0f, 680.0f, "OH" } })
    {
        MorFX_TalkBox box;
        configure (box, rate, { { 3, 0.5f }, { 4, vowel }, { 5, 0.5f } });
        Frames frames = sine (4800, 440.0, rate, 0.3f);
        run (box, frames);
        EXPECT_NEAR (box.getFirstFormant(), f1, 0.01f) << text;
        EXPECT_NEAR (box.getSecondFormant(), f2, 0.01f);
        EXPECT_EQ (display (box, 4, -1.0f), text);
    }
}

// The first formant is a resonant low-pass: a tone at F1 comes out much louder than one far above it.
TEST (TalkBox, FirstFormantResonates)
{
    const float rate = 48000.0f;
    const auto level = [&] (double hz)
    {
        MorFX_TalkBox box;
        configure (box, rate, { { 0, 1.0f }, { 3, 0.5f }, { 4, 0.0f }, { 5, 0.5f } });
        Frames frames = sine (24000, hz, rate, 0.1f);
        run (box, frames);
        return rms (frames, 0, 12000, 24000);
    };
    EXPECT_GT (level (300.0), 4.0 * level (1500.0));
    MorFX_TalkBox named;
    EXPECT_EQ (name (named, -1), "TalkBox");
}

// A step of Vowel or Env Mod moves the formants along the vowel path, across a 440 Hz tone at the effect's
// defaults: the output is handed over to a second pair of resonators at the new placement rather than sweeping
// the pair in use across the tone, which would ring it up (to 1.86 against a steady 0.85, a largest sample step
// 6.9 dB above the steady one). After the step, neither the peak nor the largest sample step pass those of the
// steady sounds at the two settings, and 0.3 s later the box plays what one set there from the start plays.
TEST (TalkBox, VowelAndEnvModStepsHandOverWithoutSweepingTheTone)
{
    const int stepAt = (int) (1.5f * stepTestRate) / stepTestBlock * stepTestBlock, after = (int) stepTestRate;
    const int total = stepAt + after, settled = stepAt + (int) (0.3f * stepTestRate);
    for (auto [index, from, to] : { std::tuple { 5, 0.25f, 0.75f }, std::tuple { 5, 0.75f, 0.25f },
                                    std::tuple { 4, 0.25f, 0.75f }, std::tuple { 4, 0.75f, 0.25f } })
    {
        const Frames stepped = sineThroughStep<MorFX_TalkBox> ({ { index, from } }, total, stepAt, index, to);
        const Frames atTo = sineThroughStep<MorFX_TalkBox> ({ { index, to } }, total, 0, index, to);
        const float steadyStep = std::max (largestStep (stepped, stepAt - after / 2, stepAt),
                                           largestStep (atTo, stepAt, total));
        const float steadyPeak = std::max (peak (stepped, stepAt - after / 2, stepAt), peak (atTo, stepAt, total));
        EXPECT_LE (largestStep (stepped, stepAt, total), 1.01f * steadyStep) << index << ": " << from << " -> " << to;
        EXPECT_LE (peak (stepped, stepAt, total), 1.01f * steadyPeak) << index << ": " << from << " -> " << to;
        EXPECT_LE (largestDifference (stepped, atTo, settled, total), 1.0e-4f) << index << ": " << from << " -> " << to;
    }
}

// A setting that changes again while the output is being handed over is taken by the next handover: the box
// ends on the last setting asked for.
TEST (TalkBox, ASettingChangedDuringAHandoverIsTakenAfterIt)
{
    const int stepAt = (int) stepTestRate, total = 3 * stepAt, settled = 2 * stepAt;
    for (int index : { 4, 5 })
    {
        const Frames stepped = sineThroughSteps<MorFX_TalkBox> (
            { { index, 0.25f } }, total, index, { { stepAt, 0.75f }, { stepAt + 1024, 0.4f }, { stepAt + 2048, 0.6f } });
        const Frames atLast = sineThroughSteps<MorFX_TalkBox> ({ { index, 0.6f } }, total, index, {});
        EXPECT_LE (largestDifference (stepped, atLast, settled, total), 1.0e-4f) << index;
    }
}
