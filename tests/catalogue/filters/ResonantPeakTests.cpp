// Resonant peaks of the state-variable low-passes across the cutoff range, measured from the FFT of the
// impulse response: near half the sample rate a peak stays in line with the one the same settings give at
// ordinary cutoffs, and the damping raised there leaves ordinary cutoffs as the plain damping law has them.
#include "KernelTestSupport.h"

#include "dsp/common/Fft.h"
#include "catalogue/filters/FilterCoefficients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>

namespace
{
using namespace FilterKernelTesting;

// Magnitude response (linear, bins 0 to N/2) of a set-up kernel from its impulse response over about one
// second at the given rate. The impulse is small so that the shaped low-pass stays in its linear range.
std::vector<double> magnitudeResponse (FilterKernel kernel, Row row, double rate)
{
    std::size_t length = 1;
    while (static_cast<double> (length) < rate)
        length <<= 1;
    constexpr float impulse = 1.0e-3f;
    std::vector<float> input (length, 0.0f);
    input[0] = impulse;
    const std::vector<float> output = runBlocks (kernel, row, input);
    std::vector<std::complex<double>> spectrum (length);
    for (std::size_t n = 0; n < length; ++n)
        spectrum[n] = output[n] / impulse;
    fftInPlace (spectrum, -1);
    std::vector<double> magnitude (length / 2 + 1);
    for (std::size_t i = 0; i < magnitude.size(); ++i)
        magnitude[i] = std::abs (spectrum[i]);
    return magnitude;
}

double peakDecibels (Row row, float cutoff, float resonance, double rate)
{
    FilterKernel kernel;
    setUp (kernel, row, cutoff, resonance, 1.0f);
    const std::vector<double> magnitude = magnitudeResponse (kernel, row, rate);
    return decibels (*std::max_element (magnitude.begin(), magnitude.end()));
}

struct PeakCase
{
    Row row;
    float resonance;
    double rate;
};

class LowPassResonantPeak : public ::testing::TestWithParam<PeakCase>
{
};

// The peak at cutoff 0.5 (about 42 Hz) is the reference: r = 1 gives about +18 dB for every slope. The low
// shelf (type 2, gain 1) adds the dry input, whose phase against the low-pass shifts near the top, so its
// peak is held to 4 dB rather than 3.
TEST_P (LowPassResonantPeak, StaysInLineUpToTheTopCutoff)
{
    const PeakCase c = GetParam();
    const double reference = peakDecibels (c.row, 0.5f, c.resonance, c.rate);
    for (float cutoff : { 0.8f, 0.9f, 0.95f, 0.99f })
    {
        const double peak = peakDecibels (c.row, cutoff, c.resonance, c.rate);
        EXPECT_NEAR (peak, reference, c.row.type == 2 ? 4.0 : 3.0) << "cutoff " << cutoff;
    }
}

std::vector<PeakCase> peakCases()
{
    std::vector<PeakCase> cases;
    for (double rate : { 44100.0, 96000.0 })
        for (float resonance : { 0.0f, 1.0f })
        {
            for (std::uint32_t type : { 1u, 2u })
                for (std::int32_t slope = 1; slope <= 4; ++slope)
                    cases.push_back ({ { type, slope, false }, resonance, rate });
            cases.push_back ({ { 10, 1, false }, resonance, rate });
        }
    return cases;
}

std::string peakCaseName (const ::testing::TestParamInfo<PeakCase>& info)
{
    const PeakCase& c = info.param;
    return "type" + std::to_string (c.row.type) + "_slope" + std::to_string (c.row.slope) + "_res"
           + std::to_string (static_cast<int> (c.resonance)) + "_" + std::to_string (static_cast<int> (c.rate));
}

INSTANTIATE_TEST_SUITE_P (Rows, LowPassResonantPeak, ::testing::ValuesIn (peakCases()), peakCaseName);

// Up to cutoff 0.8 (about 2.7 kHz) the low-pass kernels respond within 0.1 dB of what the plain damping law
// gives, at every frequency of the response. The shelf adds the dry input, so it is held to 0.1 dB of the
// larger of its response and the dry level (its dips, where the two nearly cancel, magnify any change).
TEST (LowPassResonantPeak, OrdinaryCutoffsKeepThePlainDampingResponse)
{
    const FilterUpdateCoefficients plain[] = { &stateVariableCoefficients1, &stateVariableCoefficients2,
                                               &stateVariableCoefficients3, &stateVariableCoefficients4 };
    const double tenthOfADecibel = std::pow (10.0, 0.1 / 20.0) - 1.0;
    for (std::uint32_t type : { 1u, 2u, 10u })
        for (std::int32_t slope = 1; slope <= (type == 10 ? 1 : 4); ++slope)
            for (float resonance : { 0.0f, 0.5f, 1.0f })
                for (float cutoff : { 0.5f, 0.7f, 0.8f })
                {
                    const Row row { type, slope, false };
                    FilterKernel adjusted;
                    setUp (adjusted, row, cutoff, resonance, 1.0f);
                    FilterKernel reference = adjusted;
                    plain[type == 10 ? 1 : slope - 1](&reference);
                    const std::vector<double> a = magnitudeResponse (adjusted, row, sampleRate);
                    const std::vector<double> b = magnitudeResponse (reference, row, sampleRate);
                    double worst = 0.0;
                    for (std::size_t i = 0; i < a.size(); ++i)
                    {
                        if (type == 2)
                            worst = std::max (worst, std::fabs (a[i] - b[i]) / std::max (b[i], 1.0));
                        else if (b[i] > 1.0e-3)
                            worst = std::max (worst, std::fabs (a[i] / b[i] - 1.0));
                    }
                    EXPECT_LT (worst, tenthOfADecibel)
                        << "type " << type << " slope " << slope << " resonance " << resonance << " cutoff " << cutoff;
                }
}

// Near the top the raised damping is what keeps the peak down: the plain law peaks far above it there.
TEST (LowPassResonantPeak, PlainDampingRisesNearTheTop)
{
    const Row row { 1, 4, false };
    FilterKernel kernel;
    setUp (kernel, row, 0.95f, 1.0f, 0.0f);
    EXPECT_GT (kernel.coefficients[1], 1.8f * 0.594604f);
    stateVariableCoefficients4 (&kernel);
    const std::vector<double> plain = magnitudeResponse (kernel, row, sampleRate);
    EXPECT_GT (decibels (*std::max_element (plain.begin(), plain.end())),
               peakDecibels (row, 0.5f, 1.0f, sampleRate) + 15.0);
}
} // namespace
