/*
 * Measures steady tones by correlating them with known frequencies. Amplitude and pitch share one
 * windowed demodulation, pitch comparing the phases of two such windows, while the inharmonic
 * level comes from a windowed FFT whose bins are sorted into harmonic and other lines. The frames
 * asked for must lie within x.
 */
#include "tests/engine/voices/SynthMeasure.h"

#include "dsp/common/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace synth_measure
{
namespace
{
std::complex<double> demodulate (const std::vector<float>& x, double frequency, double rate, int from, int length)
{
    std::complex<double> sum = 0.0;
    double weights = 0.0;
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    for (int i = 0; i < length; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * (i + 0.5) / length);
        const int n = from + i;
        // The reference phase counts from the absolute index n, not from the window's start, so a
        // tone exactly at `frequency` gives the same phase in both of measurePitch's windows.
        sum += window * static_cast<double> (x[static_cast<std::size_t> (n)]) * std::polar (1.0, -w * n);
        weights += window;
    }
    return sum / weights;
}
} // namespace

double toneAmplitude (const std::vector<float>& x, double frequency, double rate, int from, int length)
{
    // A real tone splits into two halves at plus and minus its frequency, and the demodulation
    // sees one, hence the factor 2.
    return 2.0 * std::abs (demodulate (x, frequency, rate, from, length));
}

double measurePitch (const std::vector<float>& x, double expected, double rate, int from, int length, int gap)
{
    const auto a = demodulate (x, expected, rate, from, length);
    const auto b = demodulate (x, expected, rate, from + gap, length);
    const double phase = std::arg (b / a);
    // The phase is known within half a turn, so the tone must lie within rate / (2 x gap) of
    // `expected`: 5 Hz at 48000 Hz with a gap of 4800.
    return expected + phase * rate / (2.0 * std::numbers::pi * gap);
}

double inharmonicLevelDb (const std::vector<float>& x, double fundamental, double rate, int from, int order)
{
    const std::size_t n = std::size_t { 1 } << order;
    std::vector<std::complex<double>> a (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        // 4-term Blackman-Harris: side lobes below -92 dB.
        const double t = 2.0 * std::numbers::pi * static_cast<double> (i) / static_cast<double> (n);
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
        a[i] = w * static_cast<double> (x[static_cast<std::size_t> (from) + i]);
    }
    fftInPlace (a, -1);
    const double binWidth = rate / static_cast<double> (n);
    const double guard = 6.0; // bins either side of a harmonic (the window's main lobe and leakage)
    double fundamentalLevel = 0.0, worst = 0.0;
    for (std::size_t k = 1; k < n / 2; ++k)
    {
        const double f = static_cast<double> (k) * binWidth;
        const double m = std::abs (a[k]);
        const double h = std::round (f / fundamental);
        if (h == 1.0 && std::abs (f - fundamental) <= guard * binWidth)
            fundamentalLevel = std::max (fundamentalLevel, m);
        // Lines below half the fundamental round to h = 0 and so count as inharmonic, apart from
        // the lowest six bins, which hold the window's spread around DC.
        const bool nearHarmonic = h >= 1.0 && std::abs (f - h * fundamental) <= guard * binWidth;
        if (! nearHarmonic && static_cast<double> (k) > guard)
            worst = std::max (worst, m);
    }
    return decibels (worst / fundamentalLevel);
}
} // namespace synth_measure
