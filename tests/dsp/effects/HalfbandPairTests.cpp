#include "dsp/effects/HalfbandPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// A sine at a quarter of the corner plus a little noise: a signal the filter passes, with every bit in play.
std::vector<float> testSignal (int count)
{
    std::vector<float> values (static_cast<std::size_t> (count));
    std::uint32_t noise = 12345u;
    for (int i = 0; i < count; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float> (noise >> 8) / 8388608.0f - 1.0f;
        values[static_cast<std::size_t> (i)] = 0.5f * std::sin (0.06f * static_cast<float> (i)) + 0.01f * white;
    }
    return values;
}
} // namespace

// The two passes over a stretch give, bit for bit, what the filter gives value by value, for stretches of any
// length following one another (odd lengths move the guard's phase; the shortest ones take their past from the
// state alone).
TEST (HalfbandPair, StretchesMatchValueByValue)
{
    const std::vector<int> stretchSets[] = { { 128, 128, 128 }, { 1, 2, 3, 4, 5, 6, 7, 129 }, { 3, 64, 1, 1, 200, 2 } };
    for (const auto& stretches : stretchSets)
    {
        int total = 0;
        for (const int n : stretches)
            total += n;
        const std::vector<float> input = testSignal (total);

        HalfbandPair byValue, byStretch;
        byValue.design (11000.0 / 48000.0);
        byStretch.design (11000.0 / 48000.0);
        std::vector<float> out (input.size()), terms (input.size());
        int start = 0;
        for (const int n : stretches)
        {
            byStretch.process (input.data() + start, out.data() + start, terms.data(), n);
            start += n;
        }
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ (byValue.process (input[i]), out[i]) << "value " << i << " of stretches of " << stretches[0];
    }
}

// The pass band keeps twice the input's level and the stop band is deep: at an 11 kHz corner, a sine at 1 kHz
// comes out 6 dB up, one at 5 kHz within 1.5 dB of that, one at 18 kHz at least 45 dB down.
TEST (HalfbandPair, PassesBelowTheCornerAndStopsAbove)
{
    struct Case
    {
        double frequency; // of 48 kHz
        double lowestDb, highestDb;
    };
    const Case cases[] = { { 1000.0, 5.9, 6.1 }, { 5000.0, 4.5, 6.1 }, { 18000.0, -200.0, -45.0 } };
    for (const auto& c : cases)
    {
        HalfbandPair filter;
        filter.design (11000.0 / 48000.0);
        constexpr int count = 9600;
        std::vector<float> input (count), output (count), terms (count);
        for (int i = 0; i < count; ++i)
            input[static_cast<std::size_t> (i)] = static_cast<float> (
                0.5 * std::sin (2.0 * M_PI * c.frequency * i / 48000.0));
        filter.process (input.data(), output.data(), terms.data(), count);
        double peak = 0.0;
        for (int i = count / 2; i < count; ++i)
            peak = std::max (peak, std::abs (static_cast<double> (output[static_cast<std::size_t> (i)])));
        const double db = 20.0 * std::log10 (std::max (peak, 1.0e-12) / 0.5);
        EXPECT_GE (db, c.lowestDb) << c.frequency << " Hz";
        EXPECT_LE (db, c.highestDb) << c.frequency << " Hz";
    }
}
