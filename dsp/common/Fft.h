#pragma once

#include <complex>
#include <cstddef>
#include <vector>

// In-place radix-2 FFT of a power-of-two length: X[k] = sum x[n] e^(sign * 2 pi i k n / N), unscaled.
// sign -1 is the forward transform, +1 the inverse (without the 1/N). Other lengths are left untouched.
// Used by the table generators and the measurements of the tests, never on the audio thread.
void fftInPlace (std::vector<std::complex<double>>& data, int sign);

// The inverse transform scaled by 1/N, so that it undoes fftInPlace (data, -1).
void inverseFftInPlace (std::vector<std::complex<double>>& data);

bool isPowerOfTwo (std::size_t n);
