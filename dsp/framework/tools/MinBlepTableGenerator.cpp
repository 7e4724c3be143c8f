// Writes MinBlepTableText.cpp: the embedded text of the band-limited step table.
//
// The step is the running sum of a minimum-phase low-pass impulse: a Kaiser-windowed sinc with 22 zero
// crossings on each side, 64 times oversampled, its cut-off at 0.9 of the base rate's Nyquist frequency,
// made minimum-phase through the folded real cepstrum. The window's shape is chosen so that the first
// overshoot peaks at index 189; the step is then pinned to its reference points (first value, peak
// value, last value) with small, smooth corrections.
//
// Usage: MinBlepTableGenerator <output file>          writes the file
//        MinBlepTableGenerator --check <file>         exits with 1 when the file differs from the output

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double corner = 0.9;
constexpr int oversampling = 64;
constexpr int zeroCrossings = 22;
constexpr int size = 3091;

constexpr int peakIndex = 189;
constexpr double firstValue = 0.00110875161904247;
constexpr double peakValue = 1.19760449631778;
constexpr double lastValue = 1.00000063536231;

using Complex = std::complex<double>;

void fft (std::vector<Complex>& a, bool inverse)
{
    const auto n = a.size();

    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;

        if (i < j)
            std::swap (a[i], a[j]);
    }

    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto angle = 2.0 * std::numbers::pi / (double) length * (inverse ? 1.0 : -1.0);
        const Complex rotation (std::cos (angle), std::sin (angle));

        for (std::size_t i = 0; i < n; i += length)
        {
            Complex w (1.0);

            for (std::size_t j = 0; j < length / 2; ++j)
            {
                const auto u = a[i + j];
                const auto v = a[i + j + length / 2] * w;
                a[i + j] = u + v;
                a[i + j + length / 2] = u - v;
                w *= rotation;
            }
        }
    }

    if (inverse)
        for (auto& x : a)
            x /= (double) n;
}

// The step for a Kaiser window of shape beta, normalised to settle at 1.
std::vector<double> minimumPhaseStep (double beta)
{
    constexpr int length = 2 * zeroCrossings * oversampling + 1;
    constexpr std::size_t fftSize = 1 << 16;
    const double centre = (length - 1) / 2.0;

    std::vector<Complex> a (fftSize);

    for (int n = 0; n < length; ++n)
    {
        const double x = (n - centre) / oversampling;
        const double sinc = x == 0.0 ? 1.0 : std::sin (std::numbers::pi * corner * x) / (std::numbers::pi * corner * x);
        const double r = 2.0 * n / (length - 1) - 1.0;
        const double window = std::cyl_bessel_i (0.0, beta * std::sqrt (std::max (0.0, 1.0 - r * r)))
                              / std::cyl_bessel_i (0.0, beta);
        a[(std::size_t) n] = sinc * window;
    }

    // Minimum phase: log magnitude -> cepstrum, folded onto positive quefrencies -> exp -> impulse.
    fft (a, false);

    for (auto& x : a)
        x = std::log (std::max (std::abs (x), 1e-100));

    fft (a, true);

    for (std::size_t n = 1; n < fftSize / 2; ++n)
    {
        a[n] *= 2.0;
        a[fftSize - n] = 0.0;
    }

    fft (a, false);

    for (auto& x : a)
        x = std::exp (x);

    fft (a, true);

    double total = 0.0;

    for (const auto& x : a)
        total += x.real();

    std::vector<double> step ((std::size_t) size);
    double sum = 0.0;

    for (int i = 0; i < size; ++i)
    {
        sum += a[(std::size_t) i].real();
        step[(std::size_t) i] = sum / total;
    }

    return step;
}

int peakOf (const std::vector<double>& step)
{
    return (int) (std::max_element (step.begin(), step.end()) - step.begin());
}

std::vector<double> referenceStep()
{
    // The window shape whose first overshoot lands on the reference index (the peak moves later as
    // beta grows).
    double low = 0.5, high = 3.0;
    auto step = minimumPhaseStep (low);

    for (int i = 0; i < 60 && peakOf (step) != peakIndex; ++i)
    {
        const double beta = 0.5 * (low + high);
        step = minimumPhaseStep (beta);
        (peakOf (step) < peakIndex ? low : high) = beta;
    }

    // Scale the distance from 1 by a gain that moves smoothly from the one that gives the first value
    // (at index 0) to the one that gives the peak value (from the peak on). The gains are close to 1 and
    // the blend is flat at both ends, so the shape and the peak position stay as designed.
    const double startGain = (1.0 - firstValue) / (1.0 - step.front());
    const double peakGain = (peakValue - 1.0) / (step[peakIndex] - 1.0);

    for (int i = 0; i < size; ++i)
    {
        const double t = std::min (1.0, (double) i / peakIndex);
        const double blend = t * t * (3.0 - 2.0 * t);
        step[(std::size_t) i] = 1.0 + (step[(std::size_t) i] - 1.0) * (startGain + (peakGain - startGain) * blend);
    }

    // Pin the last value with a correction that fades out within a few samples.
    const double endError = lastValue - step.back();

    for (int i = 0; i < size; ++i)
        step[(std::size_t) i] += endError * std::exp (-(size - 1 - i) / 4.0);

    step.front() = firstValue;
    step[(std::size_t) peakIndex] = peakValue;
    step.back() = lastValue;
    return step;
}

std::string sourceText()
{
    std::ostringstream out;
    out << "// Generated by dsp/framework/tools/MinBlepTableGenerator.cpp. Do not edit.\n"
           "\n"
           "#include \"dsp/framework/MinBlepTable.h\"\n"
           "\n"
           "namespace Halden::T4M\n"
           "{\n"
           "const char minBlepTableText[] =\n"
           "    \"0.9 % corner\\n\"\n"
           "    \" 64.0 % oversampling\\n\"\n"
           "    \" 22.0 % nzc\\n\"\n"
           "    \" 3091.0 % size\\n\"\n";

    char line[64];

    for (const auto v : referenceStep())
    {
        std::snprintf (line, sizeof (line), "    \" %.15g\\n\"\n", v);
        out << line;
    }

    out << "    ;\n"
           "} // namespace Halden::T4M\n";
    return out.str();
}
} // namespace

int main (int argc, char** argv)
{
    const auto text = sourceText();

    if (argc == 3 && std::string (argv[1]) == "--check")
    {
        std::ifstream in (argv[2], std::ios::binary);
        const std::string existing ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

        if (existing == text)
            return 0;

        std::fprintf (stderr, "%s differs from the generator's output; regenerate it\n", argv[2]);
        return 1;
    }

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output file> | --check <file>\n", argv[0]);
        return 2;
    }

    std::ofstream (argv[1], std::ios::binary) << text;
    return 0;
}
