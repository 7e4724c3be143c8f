// "Frequency Shifter": a sine moves by the shift, each sideband to its own side, and the settings that
// leave the input alone.
#include "ModuleTestSupport.h"

#include <cmath>

using namespace vantor::test;

namespace
{
// Hann-windowed level (dB) of one channel of `signal` at `hertz`.
double levelAt (const std::vector<float>& signal, double hertz)
{
    double re = 0.0;
    double im = 0.0;
    const std::size_t n = signal.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n));
        const double phase = 2.0 * M_PI * hertz * static_cast<double> (i) / 44100.0;
        re += w * signal[i] * std::cos (phase);
        im -= w * signal[i] * std::sin (phase);
    }
    return 10.0 * std::log10 (re * re + im * im + 1.0e-30);
}

// The frequency near `around` (within +-5 Hz) where `signal` is loudest, to 0.05 Hz.
double peakNear (const std::vector<float>& signal, double around)
{
    double best = around;
    double bestLevel = -1.0e9;
    for (double f = around - 5.0; f <= around + 5.0; f += 0.05)
    {
        const double level = levelAt (signal, f);
        if (level > bestLevel)
        {
            bestLevel = level;
            best = f;
        }
    }
    return best;
}

TEST (FrequencyShifter, ASineMovesByTheShiftAndEachSidebandTakesItsOwnSide)
{
    // "Frequency" 500 and -500: position 256 of 1024, a shift of 1250 Hz either way.
    for (const int setting : { 500, -500 })
    {
        ModuleInstance instance (moduleNamed ("Frequency Shifter"));
        instance.set (1, setting);
        const std::vector<float> out = renderModule (instance, sineInput (2 * 44032, 3000.0, 0.5f));
        const std::vector<float> left = channelOf (out, 0);
        const std::vector<float> right = channelOf (out, 1);
        const std::vector<float> tailLeft (left.begin() + 4096, left.end());
        const std::vector<float> tailRight (right.begin() + 4096, right.end());

        // Sideband A (left) and sideband B (right) carry the two opposite shifts; the six-section quadrature
        // pair keeps the other sideband more than 20 dB down at this frequency.
        const double up = 3000.0 + 1250.0;
        const double down = 3000.0 - 1250.0;
        const bool leftUp = levelAt (tailLeft, up) > levelAt (tailLeft, down);
        const double leftTarget = leftUp ? up : down;
        const double rightTarget = leftUp ? down : up;
        EXPECT_NEAR (peakNear (tailLeft, leftTarget), leftTarget, 1.0) << setting;
        EXPECT_NEAR (peakNear (tailRight, rightTarget), rightTarget, 1.0) << setting;
        EXPECT_GT (levelAt (tailLeft, leftTarget) - levelAt (tailLeft, rightTarget), 20.0) << setting;
        EXPECT_GT (levelAt (tailLeft, leftTarget) - levelAt (tailLeft, 3000.0), 30.0) << setting;
        EXPECT_EQ (leftUp, setting > 0) << "a negative shift exchanges the sidebands";
    }
}

TEST (FrequencyShifter, DryWetZeroPassesTheInputExactly)
{
    ModuleInstance instance (moduleNamed ("Frequency Shifter"));
    instance.set (0, 0);
    instance.set (1, 300);
    const std::vector<float> in = sineInput (4096, 440.0, 0.7f);
    const std::vector<float> out = renderModule (instance, in);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (out[i], in[i]) << i;
}

TEST (FrequencyShifter, ReturningAsyncToZeroRealignsTheOscillators)
{
    // With "Async" the two oscillators drift apart and the sidebands leak into each other; back at 0 they are in
    // quadrature again, and a shifted sine is as clean as before.
    ModuleInstance instance (moduleNamed ("Frequency Shifter"));
    instance.set (1, 500);
    instance.set (2, 300);
    renderModule (instance, sineInput (44032, 3000.0, 0.5f));
    instance.set (2, 0);
    const std::vector<float> out = renderModule (instance, sineInput (2 * 44032, 3000.0, 0.5f));
    const std::vector<float> left = channelOf (out, 0);
    const std::vector<float> tail (left.begin() + 4096, left.end());
    EXPECT_GT (std::abs (levelAt (tail, 4250.0) - levelAt (tail, 1750.0)), 20.0);
}
} // namespace
