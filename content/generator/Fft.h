#pragma once

#include <complex>
#include <vector>

// In-place radix-2 FFT of a power-of-two length: X[k] = sum x[n] e^(sign * 2 pi i k n / N), unscaled.
// sign -1 is the forward transform, +1 the inverse (without the 1/N).
void fftInPlace (std::vector<std::complex<double>>& data, int sign);

bool isPowerOfTwo (std::size_t n);
