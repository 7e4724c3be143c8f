/*
 * Transforms complex data in place: the values are first put in bit-reversed order, then merged by
 * butterflies of doubling length. The inverse runs the same passes with the opposite sign and
 * scales afterwards.
 */
#include "dsp/common/Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

bool isPowerOfTwo (std::size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

void fftInPlace (std::vector<std::complex<double>>& data, int sign)
{
    const std::size_t n = data.size();
    if (! isPowerOfTwo (n))
        return;

    // `j` counts in step with `i` but with its bits reversed: for 8 values, 1 pairs with 4 and 3
    // with 6. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }

    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = sign * 2.0 * std::numbers::pi / static_cast<double> (length);
        const std::size_t half = length / 2;
        for (std::size_t start = 0; start < n; start += length)
        {
            for (std::size_t k = 0; k < half; ++k)
            {
                // Twiddles from the angle directly (not by repeated multiplication) keep the error flat.
                const std::complex<double> w (std::cos (angle * static_cast<double> (k)),
                                              std::sin (angle * static_cast<double> (k)));
                const auto even = data[start + k];
                const auto odd = data[start + k + half] * w;
                data[start + k] = even + odd;
                data[start + k + half] = even - odd;
            }
        }
    }
}

void inverseFftInPlace (std::vector<std::complex<double>>& data)
{
    // Needed besides the check in fftInPlace: without it, data of another length would stay
    // untransformed but still be scaled.
    if (! isPowerOfTwo (data.size()))
        return;
    fftInPlace (data, +1);
    const double scale = 1.0 / static_cast<double> (data.size());
    for (auto& x : data)
        x *= scale;
}
