#include "tests/support/AudioMeasures.h"

#include "dsp/common/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vantor::test
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr int frameSize = 32768;
constexpr int hop = 512;
constexpr int harmonics = 8;
constexpr double searchWidth = 0.03;

std::vector<std::complex<double>> spectrum (const float* samples, int start)
{
    std::vector<std::complex<double>> data ((size_t) frameSize);
    for (int i = 0; i < frameSize; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (twoPi * i / frameSize);
        data[(size_t) i] = { window * samples[start + i], 0.0 };
    }
    fftInPlace (data, -1);
    return data;
}

double principal (double phase)
{
    return phase - twoPi * std::round (phase / twoPi);
}
} // namespace

double rmsOf (const float* samples, int count)
{
    if (count <= 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += (double) samples[i] * samples[i];
    return std::sqrt (sum / count);
}

float peakOf (const float* samples, int count)
{
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}

double decibels (double level)
{
    return 20.0 * std::log10 (std::max (level, 1.0e-12));
}

double measureFundamental (const float* samples, int count, double sampleRate, double expected)
{
    if (count < frameSize + hop || expected <= 0.0)
        return 0.0;

    const int start = (count - frameSize - hop) / 2;
    const auto a = spectrum (samples, start);
    const auto b = spectrum (samples, start + hop);
    const double binWidth = sampleRate / frameSize;

    int bestBin = -1, bestHarmonic = 0;
    double bestMagnitude = 0.0;
    for (int k = 1; k <= harmonics; ++k)
    {
        const double centre = k * expected;
        const int low = std::max (1, (int) std::floor (centre * (1.0 - searchWidth) / binWidth));
        const int high = std::min (frameSize / 2 - 1, (int) std::ceil (centre * (1.0 + searchWidth) / binWidth));
        for (int bin = low; bin <= high; ++bin)
        {
            const double magnitude = std::abs (a[(size_t) bin]);
            if (magnitude > bestMagnitude && magnitude >= std::abs (a[(size_t) bin - 1])
                && magnitude >= std::abs (a[(size_t) bin + 1]))
            {
                bestMagnitude = magnitude;
                bestBin = bin;
                bestHarmonic = k;
            }
        }
    }
    if (bestBin < 0)
        return 0.0;

    // The phase a partial at the bin's centre would advance over the hop, and how far the measured one differs.
    const double expectedAdvance = twoPi * bestBin * hop / frameSize;
    const double deviation = principal (std::arg (b[(size_t) bestBin]) - std::arg (a[(size_t) bestBin]) - expectedAdvance);
    const double frequency = (bestBin + deviation * frameSize / (twoPi * hop)) * binWidth;
    return frequency / bestHarmonic;
}

std::vector<double> octaveBandLevels (const float* samples, int count, double sampleRate)
{
    constexpr int bands = 10;
    if (count < frameSize || sampleRate <= 0.0)
        return {};

    const auto bins = spectrum (samples, (count - frameSize) / 2);
    const double binWidth = sampleRate / frameSize;
    std::vector<double> power ((size_t) bands, 0.0);
    for (int bin = 1; bin < frameSize / 2; ++bin)
    {
        // Band b spans centre / sqrt 2 to centre * sqrt 2, centre = 31.25 Hz * 2^b.
        const double octaves = std::log2 (bin * binWidth / 31.25) + 0.5;
        const int band = (int) std::floor (octaves);
        if (band >= 0 && band < bands)
            power[(size_t) band] += std::norm (bins[(size_t) bin]);
    }

    std::vector<double> levels;
    for (const double p : power)
        levels.push_back (10.0 * std::log10 (std::max (p / ((double) frameSize * frameSize), 1.0e-24)));
    return levels;
}

double centsBetween (double frequency, double reference)
{
    return 1200.0 * std::log2 (frequency / reference);
}

float largestStep (const float* samples, int start, int end)
{
    float step = 0.0f;
    for (int i = std::max (1, start); i < end; ++i)
        step = std::max (step, std::abs (samples[i] - samples[i - 1]));
    return step;
}

float stepExcess (const float* samples, int changeStart, int changeEnd, int steadyStart, int steadyEnd)
{
    return std::max (0.0f, largestStep (samples, changeStart, changeEnd) - largestStep (samples, steadyStart, steadyEnd));
}
} // namespace vantor::test
