#pragma once

#include "catalogue/filters/FilterKernel.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace FilterKernelTesting
{
inline constexpr double sampleRate = 44100.0;
inline constexpr double pi = 3.14159265358979323846;

// Position of a frequency on the cutoff tables' logarithmic scale.
inline float positionOf (double hertz)
{
    return static_cast<float> (std::log (25.0 * hertz) / std::log (1102500.0));
}

// Frequency in Hz of a position on that scale.
inline double hertzAt (float position)
{
    return std::exp (static_cast<double> (position) * std::log (1102500.0)) / 25.0;
}

struct Row
{
    std::uint32_t type;
    std::int32_t slope;
    bool stereo;
};

// The owner's set-up: entry points from the factory, zeroed state, controls stored, coefficients computed.
inline int setUp (FilterKernel& kernel, Row row, float cutoff, float resonance, float gain)
{
    std::memset (&kernel, 0, sizeof kernel);
    const int count = createFilterKernel (row.type, row.slope, row.stereo ? 1 : 0, &kernel.processSample,
                                          &kernel.processSamplePair, &kernel.processBlock, &kernel.processBlockPair,
                                          &kernel.updateCoefficients);
    kernel.cutoff = cutoff;
    kernel.resonance = resonance;
    kernel.gain = gain;
    kernel.stereo = row.stereo ? 1 : 0;
    if (kernel.updateCoefficients != nullptr)
        kernel.updateCoefficients (&kernel);
    return count;
}

inline int channelsOf (Row row)
{
    return row.stereo ? 2 : 1;
}

// Runs a mono signal through the kernel in blocks (the same signal on every channel); returns channel 0.
inline std::vector<float> runBlocks (FilterKernel& kernel, Row row, const std::vector<float>& input)
{
    const int channels = channelsOf (row);
    std::vector<float> output (input.size());
    float block[2 * filterKernelBlockFrames];
    for (std::size_t start = 0; start + filterKernelBlockFrames <= input.size(); start += filterKernelBlockFrames)
    {
        for (int n = 0; n < filterKernelBlockFrames; ++n)
            for (int ch = 0; ch < channels; ++ch)
                block[n * channels + ch] = input[start + static_cast<std::size_t> (n)];
        kernel.processBlock (&kernel, block);
        for (int n = 0; n < filterKernelBlockFrames; ++n)
            output[start + static_cast<std::size_t> (n)] = block[n * channels];
    }
    return output;
}

// Steady-state gain for a sine of the given frequency in Hz (0 for a constant), amplitude as given.
inline double measureKernelGain (FilterKernel kernel, Row row, double hertz, float amplitude = 0.5f)
{
    const std::size_t length = 64 * 256;
    std::vector<float> input (length);
    for (std::size_t n = 0; n < length; ++n)
        input[n] = amplitude * static_cast<float> (std::cos (2.0 * pi * hertz / sampleRate * static_cast<double> (n)));
    const std::vector<float> output = runBlocks (kernel, row, input);
    // Hann-windowed lock-in amplitude of the input frequency over the second half (the mean for a constant).
    const double w = 2.0 * pi * hertz / sampleRate;
    double inCos = 0.0, inSin = 0.0, outCos = 0.0, outSin = 0.0;
    for (std::size_t n = length / 2; n < length; ++n)
    {
        const double window = 1.0 - std::cos (2.0 * pi * static_cast<double> (n - length / 2) / (length / 2));
        const double c = window * std::cos (w * static_cast<double> (n));
        const double s = window * std::sin (w * static_cast<double> (n));
        inCos += input[n] * c;
        inSin += input[n] * s;
        outCos += output[n] * c;
        outSin += output[n] * s;
    }
    return std::hypot (outCos, outSin) / std::hypot (inCos, inSin);
}

inline double measureGain (Row row, float cutoff, float resonance, float gain, double hertz, float amplitude = 0.5f)
{
    FilterKernel kernel;
    setUp (kernel, row, cutoff, resonance, gain);
    return measureKernelGain (kernel, row, hertz, amplitude);
}

inline double decibels (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1e-12));
}
} // namespace FilterKernelTesting
