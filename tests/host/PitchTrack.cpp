/*
 * Pitch is measured from phase: a windowed low-pass turns the samples around each centre into one
 * complex value, and the angle between neighbouring values gives the frequency offset from the
 * nominal pitch. The resulting cents track can then go to the vibrato measurement, which finds
 * upward crossings of the mean and takes rate and depth from the cycles between them. Nothing is
 * kept between calls.
 */
#include "tests/host/PitchTrack.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace vantor::test
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double cutoffHz = 150.0;
constexpr double halfLengthSeconds = 0.0125;

// A Blackman-windowed sinc low-pass of 2 * half + 1 taps with unit gain at 0 Hz.
std::vector<double> lowPass (int half, double cutoff)
{
    std::vector<double> taps ((size_t) (2 * half + 1));
    for (int i = -half; i <= half; ++i)
    {
        const double x = twoPi * cutoff * i;
        const double sinc = i == 0 ? 1.0 : std::sin (x) / x;
        const double w = twoPi * (i + half) / (2.0 * half);
        taps[(size_t) (i + half)] = sinc * (0.42 - 0.5 * std::cos (w) + 0.08 * std::cos (2.0 * w));
    }
    const double sum = std::accumulate (taps.begin(), taps.end(), 0.0);
    for (auto& t : taps)
        t /= sum;
    return taps;
}
} // namespace

std::vector<double> pitchTrackCents (const std::vector<float>& samples, double sampleRate, double nominal, int step)
{
    // At 48000 Hz this is 600 samples, so the filter has 1201 taps.
    const int half = (int) std::lround (halfLengthSeconds * sampleRate);
    const auto taps = lowPass (half, cutoffHz / sampleRate);
    const double w0 = twoPi * nominal / sampleRate;

    // The fundamental at 0 Hz, every `step` samples.
    std::vector<std::complex<double>> mixed;
    // Only centres with a full filter length around them are used, so shorter input gives an empty
    // track. `step` must be positive for the loop to advance.
    for (int centre = half; centre + half < (int) samples.size(); centre += step)
    {
        std::complex<double> sum;
        for (int i = -half; i <= half; ++i)
        {
            const int n = centre + i;
            // The oscillator's phase follows the absolute index n, not i. Otherwise each centre
            // would restart it, and the angle between two centres would also hold the nominal
            // frequency's own turn.
            sum += taps[(size_t) (i + half)] * (double) samples[(size_t) n] * std::polar (1.0, -w0 * n);
        }
        mixed.push_back (sum);
    }

    std::vector<double> cents;
    for (size_t k = 1; k < mixed.size(); ++k)
    {
        // The angle lies within half a turn either way, so offsets beyond sampleRate / (2 * step)
        // wrap round: 375 Hz at 48000 Hz and a step of 64.
        const double turn = std::arg (mixed[k] * std::conj (mixed[k - 1]));
        const double frequency = nominal + turn * sampleRate / (twoPi * step);
        cents.push_back (frequency > 0.0 ? 1200.0 * std::log2 (frequency / nominal) : 0.0);
    }
    return cents;
}

VibratoMeasure measureVibrato (const std::vector<double>& cents, double pointsPerSecond)
{
    VibratoMeasure measure;
    if (cents.size() < 2)
        return measure;
    const double mean = std::accumulate (cents.begin(), cents.end(), 0.0) / (double) cents.size();

    double variance = 0.0;
    for (const double c : cents)
        variance += (c - mean) * (c - mean);
    const double deviation = std::sqrt (variance / (double) cents.size());

    // A crossing counts once the track has been half a standard deviation below the mean since the last one,
    // so that a wobble at the mean does not count as a cycle.
    std::vector<double> crossings; // in points, between two
    std::vector<size_t> crossingPoints;
    bool armed = false;
    for (size_t k = 1; k < cents.size(); ++k)
    {
        armed = armed || cents[k - 1] < mean - 0.5 * deviation;
        if (armed && cents[k - 1] < mean && cents[k] >= mean)
        {
            // Linear interpolation: values 10 below and 30 above the mean at points 4 and 5 cross
            // at 4.25. The test above makes the divisor positive.
            crossings.push_back ((double) (k - 1) + (mean - cents[k - 1]) / (cents[k] - cents[k - 1]));
            crossingPoints.push_back (k);
            armed = false;
        }
    }
    if (crossings.size() < 2)
        return measure;

    measure.cycles = (int) crossings.size() - 1;
    // Five crossings spanning 800 points at 1000 points a second are 4 cycles in 0.8 s, or 5 Hz.
    measure.rateHz = measure.cycles * pointsPerSecond / (crossings.back() - crossings.front());

    std::vector<double> depths;
    for (size_t c = 1; c < crossingPoints.size(); ++c)
    {
        // The end point is excluded, so each value belongs to one cycle only.
        const auto [low, high] = std::minmax_element (cents.begin() + (std::ptrdiff_t) crossingPoints[c - 1],
                                                      cents.begin() + (std::ptrdiff_t) crossingPoints[c]);
        depths.push_back (0.5 * (*high - *low));
    }
    measure.depthCents = std::accumulate (depths.begin(), depths.end(), 0.0) / (double) depths.size();
    for (const double d : depths)
        measure.depthSpread = std::max (measure.depthSpread, std::abs (d - measure.depthCents));
    return measure;
}
} // namespace vantor::test
