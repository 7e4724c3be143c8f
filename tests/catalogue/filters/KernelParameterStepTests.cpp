// What a kernel does when its controls jump while it plays: the first-order high-pass and high shelf after a
// cutoff step, the peaking filter's gain at any resonance, and a ladder given a stage coefficient that is not
// a number.
#include "tests/catalogue/filters/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using namespace FilterKernelTesting;

struct CutoffStep
{
    const char* name;
    double fromHertz, toHertz;
    double toneHertz; // 0: a constant
    float amplitude;
    double seconds; // played before the step
};

// The largest output magnitude over `seconds` of a tone, with the cutoff at `from`, then over one second
// after the cutoff moved to `to`.
float peakAfterStep (Row row, float gain, const CutoffStep& s)
{
    FilterKernel kernel;
    setUp (kernel, row, positionOf (s.fromHertz), 0.0f, gain);
    const auto tone = [&] (std::size_t n)
    {
        return s.toneHertz == 0.0
                   ? s.amplitude
                   : s.amplitude
                         * static_cast<float> (std::sin (2.0 * pi * s.toneHertz / sampleRate * static_cast<double> (n)));
    };
    const std::size_t before = static_cast<std::size_t> (s.seconds * sampleRate) / 64 * 64;
    std::vector<float> input (before);
    for (std::size_t n = 0; n < before; ++n)
        input[n] = tone (n);
    runBlocks (kernel, row, input);

    kernel.cutoff = positionOf (s.toHertz);
    kernel.updateCoefficients (&kernel);
    std::vector<float> after (44100 / 64 * 64);
    for (std::size_t n = 0; n < after.size(); ++n)
        after[n] = tone (before + n);
    float peak = 0.0f;
    for (float y : runBlocks (kernel, row, after))
        peak = std::max (peak, std::fabs (y));
    return peak;
}

// The first-order high-pass used to keep a leaky integral of its input, which a new pole multiplied straight
// into the output (131 after the first step below, 918 after the second). Now the peak after a step stays
// within what the input itself reaches, for the plain high-pass and for the shelf built on it.
TEST (HighPassKernels, FirstOrderCutoffStepsCannotBlast)
{
    const CutoffStep steps[] {
        { "20 Hz to 20 kHz under a 30 Hz sine", 20.0, 20000.0, 30.0, 0.8f, 2.0 },
        { "0.1 Hz to 500 Hz after 10 s of DC", 0.1, 500.0, 0.0, 0.1f, 10.0 },
        { "0.04 Hz to 600 Hz (a distortion's tone) under a 100 Hz sine", 0.04, 600.0, 100.0, 0.5f, 3.0 },
        { "20 kHz to 20 Hz under a 30 Hz sine", 20000.0, 20.0, 30.0, 0.8f, 2.0 },
    };
    for (const CutoffStep& s : steps)
    {
        SCOPED_TRACE (s.name);
        EXPECT_LE (peakAfterStep ({ 3, 0, false }, 0.0f, s), 1.05f * s.amplitude);
        EXPECT_LE (peakAfterStep ({ 3, 0, true }, 0.0f, s), 1.05f * s.amplitude);
        // The high shelf adds gain times the high-pass to the input: +6 dB here.
        EXPECT_LE (peakAfterStep ({ 4, 0, false }, 1.0f, s), 2.05f * s.amplitude);
    }
}

// The peaking filter's gain is what is set, at any resonance: +6 dB (gain 1) peaks at 2 (below a quality of 1
// the band-pass is added as it is), and a cut of -18 dB dips and does not rise above 0 dB anywhere, where it
// used to rise to +8.6 dB at resonance 0.5.
TEST (BandKernels, PeakingGainHoldsAtAnyResonance)
{
    const double centre = 1000.0;
    for (std::int32_t slope = 1; slope <= 4; ++slope)
        for (float resonance : { 0.0f, 0.07f, 0.25f, 0.5f, 1.0f })
        {
            SCOPED_TRACE ("slope " + std::to_string (slope) + " resonance " + std::to_string (resonance));
            const double quality = 7.5 * resonance + 0.5;
            FilterKernel boost;
            setUp (boost, { 6, slope, false }, positionOf (centre), resonance, 1.0f);
            const double atCentre = measureKernelGain (boost, { 6, slope, false }, centre);
            EXPECT_NEAR (atCentre, 1.0 + quality / std::max (1.0, quality), 0.06);

            FilterKernel cut;
            const float cutGain = std::pow (10.0f, -18.0f / 20.0f) - 1.0f;
            setUp (cut, { 6, slope, false }, positionOf (centre), resonance, cutGain);
            EXPECT_LT (20.0 * std::log10 (measureKernelGain (cut, { 6, slope, false }, centre)), -4.0);
            if (slope != 1)
                continue; // cascades of band-passes turn their phase past a quarter turn: not a pure dip

            // The single stage (the equalisers' band): within the 0.25 dB the averaged first half-step adds.
            double highest = 0.0;
            for (double hertz = 50.0; hertz < 16000.0; hertz *= 1.12)
                highest = std::max (highest, measureKernelGain (cut, { 6, slope, false }, hertz));
            EXPECT_LT (20.0 * std::log10 (highest), 0.25);
        }
}

// A stage coefficient that is not a number reads no table out of its bounds and plays silence, then the
// ladder plays on once the coefficient is real again.
TEST (LadderKernels, NotANumberStageCoefficientGivesSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::uint32_t type : { 9u, 11u })
    {
        FilterKernel kernel;
        setUp (kernel, { type, 1, false }, 0.5f, 0.5f, 0.0f);
        kernel.coefficients[0] = nan;
        float block[filterKernelBlockFrames];
        std::fill (std::begin (block), std::end (block), 0.25f);
        kernel.processBlock (&kernel, block);
        for (float y : block)
            EXPECT_EQ (y, 0.0f) << type;

        kernel.updateCoefficients (&kernel);
        float peak = 0.0f;
        for (int b = 0; b < 64; ++b)
        {
            std::fill (std::begin (block), std::end (block), 0.25f);
            kernel.processBlock (&kernel, block);
            for (float y : block)
            {
                ASSERT_TRUE (std::isfinite (y)) << type;
                peak = std::max (peak, std::fabs (y));
            }
        }
        EXPECT_GT (peak, 0.05f) << type;
    }
}
} // namespace
