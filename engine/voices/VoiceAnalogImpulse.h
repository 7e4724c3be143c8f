#pragma once

#include <algorithm>

// The band-limited impulse of the analog oscillators: a minimum-phase band-limited impulse over 32
// samples at 64 points per sample, whose 64 columns each sum to 1 (so one impulse integrates to a step
// of height 1), followed by one entry that reads 0.
namespace analog_impulse
{
constexpr int rows = 32;
constexpr int columns = 64;
constexpr int tableSize = rows * columns + 1;
constexpr int ringSize = 32;

extern const float table[tableSize];

// Adds an impulse of `height` that happened `ago` samples before the current sample (0..1) to a
// 32-sample ring read at index `now` (counting down). An event a whole sample ago reads the next column
// of each row as column 64 of that row; the last row's takes the table's closing 0.
inline void insert (float* ring, int now, float ago, float height) noexcept
{
    if (! (ago > 0.0f))
        ago = 0.0f; // NaN too
    ago = std::min (ago, 1.0f);
    const float p = ago * static_cast<float> (columns);
    int c = static_cast<int> (p);
    float f = p - static_cast<float> (c);
    if (c >= columns)
    {
        c = columns - 1;
        f = 1.0f;
    }
    const float* t = table + c;
    for (int k = 0; k < rows; ++k, t += columns)
        ring[(now - k) & (ringSize - 1)] += height * (t[0] + (t[1] - t[0]) * f);
}
} // namespace analog_impulse
