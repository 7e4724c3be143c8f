#pragma once

#include <complex>
#include <vector>

// One cycle of a periodic wave, tabulated finely enough to be read at any phase with cubic
// interpolation: x(phase) = sum over h of Im(c_h e^(2 pi i h phase)), phase in cycles.
class WaveCycle
{
public:
    static constexpr int tableSize = 8192;

    // harmonics[h - 1] = c_h; at most tableSize / 4 harmonics are used.
    explicit WaveCycle (const std::vector<std::complex<double>>& harmonics);

    // The wave at a phase in cycles (any real value; whole cycles wrap).
    double at (double phase) const noexcept;

private:
    std::vector<double> table; // tableSize values plus three guard values for the interpolation
};
