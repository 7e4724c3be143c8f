#include "content/generator/WaveCycle.h"

#include "dsp/common/Fft.h"

#include <algorithm>
#include <cmath>

WaveCycle::WaveCycle (const std::vector<std::complex<double>>& harmonics)
{
    std::vector<std::complex<double>> spectrum (tableSize);
    const std::size_t count = std::min<std::size_t> (harmonics.size(), tableSize / 4);
    for (std::size_t h = 1; h <= count; ++h)
        spectrum[h] = harmonics[h - 1];
    fftInPlace (spectrum, +1);

    // Index i of the table holds the wave at phase (i - 1) / tableSize: one guard value before the
    // cycle and two after it.
    table.resize (tableSize + 3);
    for (int i = 0; i < tableSize + 3; ++i)
        table[static_cast<std::size_t> (i)] = spectrum[static_cast<std::size_t> ((i - 1 + tableSize) % tableSize)].imag();
}

double WaveCycle::at (double phase) const noexcept
{
    const double position = (phase - std::floor (phase)) * tableSize;
    int index = static_cast<int> (position);
    double t = position - index;
    if (index >= tableSize)
    {
        index = 0;
        t = 0.0;
    }

    // Catmull-Rom through the four neighbours.
    const double* p = table.data() + index;
    const double a = p[0], b = p[1], c = p[2], d = p[3];
    return b + 0.5 * t * ((c - a) + t * ((2.0 * a - 5.0 * b + 4.0 * c - d) + t * (3.0 * (b - c) + d - a)));
}
