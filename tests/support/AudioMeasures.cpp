/*
 * Measures level, pitch, octave balance, stray spectral peaks and clicks in one channel of
 * rendered samples. The spectral measures take a windowed frame from the middle of the stretch,
 * away from its start and end, run it through fftInPlace and read the lower half of the bins; the
 * others scan the samples directly. No state is kept between calls. A stretch too short for its
 * frame gives a result that stands for nothing measured, so callers should check for it.
 */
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
// At 48 kHz this is about 0.68 s of sound, with bins about 1.46 Hz apart.
constexpr int frameSize = 32768;
// The distance between the two pitch frames. A phase difference is only known to within half a
// turn, which at this hop is 32 bins either way (32768 / (2 * 512)), far more than a peak strays
// from its bin. A longer hop narrows that range.
constexpr int hop = 512;
constexpr int harmonics = 8;
// A fraction of each harmonic's frequency, about 51 cents either way.
constexpr double searchWidth = 0.03;

// One Hann-windowed frame, kept complex because the pitch measure needs the phases. The caller
// makes sure that frameSize samples follow `start`.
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

// The partials' spectrum: a 4-term Blackman-Harris window over peakFrameSize samples from `start`.
constexpr int peakFrameSize = 65536;

std::vector<double> magnitudes (const float* samples, int start)
{
    std::vector<std::complex<double>> data ((size_t) peakFrameSize);
    for (int i = 0; i < peakFrameSize; ++i)
    {
        const double x = twoPi * i / peakFrameSize;
        const double window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2.0 * x)
                              - 0.01168 * std::cos (3.0 * x);
        data[(size_t) i] = { window * samples[start + i], 0.0 };
    }
    fftInPlace (data, -1);
    // The input is real, so the upper half would only mirror the lower.
    std::vector<double> out ((size_t) peakFrameSize / 2);
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = std::abs (data[k]);
    return out;
}

// The fundamental near `expected`, refined from ever higher partials that stand out (within 1 % of k times
// the estimate so far, the peak's place interpolated on a log-magnitude parabola).
double refinedFundamental (const std::vector<double>& m, double binWidth, double expected, double strongest)
{
    double f0 = expected;
    // A placing error at partial k is divided by k in the fundamental, so each step sharpens the
    // estimate and lets the narrow window of the next, higher partial still find its peak. A
    // partial that is too weak is skipped, and the later ones can still refine.
    for (const int k : { 1, 2, 3, 5, 8, 13, 21, 34 })
    {
        const double centre = k * f0;
        // The limits 1 and size - 2 keep both neighbours of the best bin inside the spectrum for
        // the parabola.
        const int low = std::max (1, (int) std::floor (centre * 0.99 / binWidth));
        const int high = std::min ((int) m.size() - 2, (int) std::ceil (centre * 1.01 / binWidth));
        if (low >= high)
            break;
        int best = low;
        for (int bin = low; bin <= high; ++bin)
            if (m[(size_t) bin] > m[(size_t) best])
                best = bin;
        if (m[(size_t) best] < strongest * 0.003) // 50 dB down: too weak to place
            continue;
        const double a = std::log (std::max (m[(size_t) best - 1], 1.0e-300)), b = std::log (m[(size_t) best]),
                     c = std::log (std::max (m[(size_t) best + 1], 1.0e-300));
        // The vertex of the parabola through the three logs, in bins from the best one. With a =
        // -1, b = 0 and c = -2 it is 0.5 * 1 / -3 = -0.17, towards the stronger left neighbour.
        // Without a downward curve there is no vertex to use, and the bin's centre stands.
        const double offset = a - 2.0 * b + c < 0.0 ? 0.5 * (a - c) / (a - 2.0 * b + c) : 0.0;
        f0 = (best + offset) * binWidth / k;
    }
    return f0;
}

double principal (double phase)
{
    // Takes off whole turns to bring the phase within half a turn of zero: 7.0 becomes about
    // 0.717.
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
    // The floor gives silence -240 dB instead of minus infinity. A level of 0.5 is about -6 dB.
    return 20.0 * std::log10 (std::max (level, 1.0e-12));
}

double measureFundamental (const float* samples, int count, double sampleRate, double expected)
{
    if (count < frameSize + hop || expected <= 0.0)
        return 0.0;

    // Centres both frames together, the second one starting a hop later.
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
            // Only a local maximum counts, so the slope of a stronger peak just outside the search
            // window is not taken for a harmonic. The bin limits above keep both neighbours
            // readable.
            if (magnitude > bestMagnitude && magnitude >= std::abs (a[(size_t) bin - 1])
                && magnitude >= std::abs (a[(size_t) bin + 1]))
            {
                bestMagnitude = magnitude;
                bestBin = bin;
                bestHarmonic = k;
            }
        }
    }
    // Silence ends here, since no magnitude exceeds 0.
    if (bestBin < 0)
        return 0.0;

    // The phase a partial at the bin's centre would advance over the hop, and how far the measured one differs.
    const double expectedAdvance = twoPi * bestBin * hop / frameSize;
    const double deviation = principal (std::arg (b[(size_t) bestBin]) - std::arg (a[(size_t) bestBin]) - expectedAdvance);
    // The leftover phase becomes a fraction of a bin. For 440 Hz at 48 kHz the best bin is 300;
    // the phase advances 4.6933 turns against 4.6875 expected, and the extra 0.00583 turns times
    // 64 is 0.373 bins, so 300.373 * 1.46484 gives 440 Hz.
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
    // Bin 0 is left out: it is the constant offset, and its logarithm would be minus infinity.
    for (int bin = 1; bin < frameSize / 2; ++bin)
    {
        // Band b spans centre / sqrt 2 to centre * sqrt 2, centre = 31.25 Hz * 2^b.
        const double octaves = std::log2 (bin * binWidth / 31.25) + 0.5;
        // For 440 Hz, log2 (440 / 31.25) + 0.5 is 4.32, so it falls in band 4, centred at 500 Hz.
        // Bins below about 22 Hz or above about 22.6 kHz belong to no band.
        const int band = (int) std::floor (octaves);
        if (band >= 0 && band < bands)
            power[(size_t) band] += std::norm (bins[(size_t) bin]);
    }

    std::vector<double> levels;
    // An empty band, such as one above half the sample rate, reads -240 dB.
    for (const double p : power)
        levels.push_back (10.0 * std::log10 (std::max (p / ((double) frameSize * frameSize), 1.0e-24)));
    return levels;
}

double centsBetween (double frequency, double reference)
{
    // Positive when the frequency is above the reference, 1200 for an octave. Both must be greater
    // than 0.
    return 1200.0 * std::log2 (frequency / reference);
}

SpectralPeak strongestInharmonicPeak (const float* samples, int count, double sampleRate, double expected, double fromHz)
{
    SpectralPeak result;
    if (count < peakFrameSize || sampleRate <= 0.0)
        return result;
    const auto m = magnitudes (samples, (count - peakFrameSize) / 2);
    const double binWidth = sampleRate / peakFrameSize;
    const double strongest = *std::max_element (m.begin() + 1, m.end());
    if (strongest <= 0.0)
        return result;
    const double f0 = expected > 0.0 ? refinedFundamental (m, binWidth, expected, strongest) : 0.0;
    constexpr double partialWidth = 6.0; // bins either side of a partial: its window's main lobe and more

    for (int bin = std::max (1, (int) std::ceil (fromHz / binWidth)); bin + 1 < (int) m.size(); ++bin)
    {
        const double v = m[(size_t) bin];
        // Strict on the left but not on the right, so a top of two equal bins counts once.
        if (v <= m[(size_t) bin - 1] || v < m[(size_t) bin + 1] || v <= 0.0)
            continue;
        const double frequency = bin * binWidth;
        if (f0 > 0.0)
        {
            // The number is held to at least 1, or a low peak would be compared with a partial at
            // 0 Hz. With a fundamental of 440 Hz a peak at 150 Hz is compared with 440 and kept,
            // being much further off than six bins.
            const double partial = std::max (1.0, std::round (frequency / f0)) * f0;
            if (std::abs (frequency - partial) <= partialWidth * binWidth)
                continue;
        }
        const double level = 20.0 * std::log10 (v / strongest);
        if (level > result.decibels)
            result = { frequency, level };
    }
    return result;
}

float largestStep (const float* samples, int start, int end)
{
    float step = 0.0f;
    // Starts at 1 at the earliest, because each step looks back one sample. With a later start the
    // step into the range's first sample counts too.
    for (int i = std::max (1, start); i < end; ++i)
        step = std::max (step, std::abs (samples[i] - samples[i - 1]));
    return step;
}

float stepExcess (const float* samples, int changeStart, int changeEnd, int steadyStart, int steadyEnd)
{
    // A largest step of 0.30 at the change against 0.12 in the steady stretch gives 0.18.
    return std::max (0.0f, largestStep (samples, changeStart, changeEnd) - largestStep (samples, steadyStart, steadyEnd));
}
} // namespace vantor::test
