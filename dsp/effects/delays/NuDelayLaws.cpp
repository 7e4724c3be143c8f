#include "dsp/effects/delays/NuDelayLaws.h"

#include "dsp/effects/Decibels.h"
#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/OnePoleLaw.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <complex>
#include <limits>

namespace nu_delay_laws
{
namespace
{
constexpr double secondsPerMinute = 60.0;
// The rates the loop's gain is worked out at: its filters' responses shift a little with the rate, and the tail
// takes the larger.
constexpr float lawRates[] = { 44100.0f, 192000.0f };
// The frequencies the loop's gain is looked for at: log-spaced from the lowest up to just below half the rate.
constexpr double lowestSearchedHz = 20.0;
constexpr int searchedFrequencies = 480;
// The echo as heard can exceed the loop's value: the output's low cut passes an edge at up to twice its height.
constexpr double lowCutOvershoot = 2.0;
// After the last echo arrives, the loop's and the output's filters ring on for at most this (the low cut at its
// lowest corner the longest; measured).
constexpr double ringSeconds = 0.1;

// The tail is asked for at many floors in a row with the same settings (the instrument works out how its sections
// ring together), and the filters' peak is its costly part: the last one worked out is kept for the next asks,
// shared by every thread without a lock (a copy being written is not read, and a writer that finds another one
// writing keeps its answer to itself).
class PeakMemo
{
public:
    // Every access is sequentially consistent (a sequence lock without fences, which the thread sanitizer cannot
    // follow): a copy read while a writer was at it shows a changed sequence and is not taken. The memo serves the
    // message thread's asks, where the few ordered accesses cost nothing that matters.
    bool find (const float (&key)[3], double& peak) const noexcept
    {
        const auto before = sequence.load();
        if ((before & 1u) != 0)
            return false;
        bool same = true;
        for (std::size_t i = 0; i < 3; ++i)
            same = same && keys[i].load() == key[i];
        const double found = value.load();
        if (! same || sequence.load() != before)
            return false;
        peak = found;
        return true;
    }

    void keep (const float (&key)[3], double peak) noexcept
    {
        auto at = sequence.load();
        if ((at & 1u) != 0 || ! sequence.compare_exchange_strong (at, at + 1u))
            return;
        for (std::size_t i = 0; i < 3; ++i)
            keys[i].store (key[i]);
        value.store (peak);
        sequence.store (at + 2u);
    }

private:
    std::atomic<std::uint32_t> sequence { 0 };
    std::atomic<float> keys[3] {};
    std::atomic<double> value { -1.0 };
};

PeakMemo peakMemo;

double magnitudeAt (const GlidingBiquad::Coefficients& c, float lowPass, double hz, double rate) noexcept
{
    const std::complex<double> z1 = std::polar (1.0, -2.0 * M_PI * hz / rate);
    const std::complex<double> z2 = z1 * z1;
    const auto peak = (static_cast<double> (c.b0) + static_cast<double> (c.b1) * z1 + static_cast<double> (c.b2) * z2)
                      / (1.0 + static_cast<double> (c.a1) * z1 + static_cast<double> (c.a2) * z2);
    const auto low = static_cast<double> (lowPass) / (1.0 - (1.0 - static_cast<double> (lowPass)) * z1);
    return std::abs (peak * low);
}

// The most the feedback path's filters pass of any frequency at `rate`.
double filterPeak (const TailSettings& s, float rate) noexcept
{
    const float lowPass = onePoleCoefficient (filterHz (unitValue (s.lowPass)), rate);
    const float bellHz = std::min (filterHz (unitValue (s.peakFrequency)), highestPeakShare * rate);
    const auto peak = biquadCoefficients (bellHz, peakGain (unitValue (s.peakGain)), peakQ, 1.0f, rate,
                                          GlidingBiquad::peaking);
    // At 0 Hz both filters pass everything: the feedback alone decides whether a held offset dies away.
    double most = std::max (magnitudeAt (peak, lowPass, 0.0, rate), magnitudeAt (peak, lowPass, bellHz, rate));
    const double highest = 0.5 * rate;
    for (int k = 0; k < searchedFrequencies; ++k)
    {
        const double hz = lowestSearchedHz * std::pow (highest / lowestSearchedHz, (k + 0.5) / searchedFrequencies);
        most = std::max (most, magnitudeAt (peak, lowPass, hz, rate));
    }
    return most;
}

// The most the feedback path's filters pass of any frequency at any of the law's rates.
double largestFilterPeak (const TailSettings& s) noexcept
{
    const float key[3] = { unitValue (s.lowPass), unitValue (s.peakFrequency), unitValue (s.peakGain) };
    double most = 0.0;
    if (peakMemo.find (key, most))
        return most;
    for (const float rate : lawRates)
        most = std::max (most, filterPeak (s, rate));
    peakMemo.keep (key, most);
    return most;
}
} // namespace

double loopGain (const TailSettings& s) noexcept
{
    return static_cast<double> (unitValue (s.feedback)) * largestFilterPeak (s);
}

double echoSeconds (const TailSettings& s, double bpm) noexcept
{
    const float time = unitValue (s.time);
    if (! s.synced)
        return static_cast<double> (freeTimeMs (time) * secondsPerMillisecond);
    double seconds = static_cast<double> (nuDelayDivisions[divisionIndex (time)].beats) * secondsPerMinute / bpm;
    while (seconds > static_cast<double> (lineSeconds))
        seconds *= 0.5;
    return seconds;
}

double tailSeconds (const TailSettings& s, double bpm, double floorDb) noexcept
{
    const double wet = static_cast<double> (unitValue (s.mix)) * static_cast<double> (unitValue (s.mix));
    if (wet <= 0.0)
        return 0.0;
    const double gain = loopGain (s);
    if (gain >= 1.0)
        return std::numeric_limits<double>::infinity();

    // Echo n of a full-scale input is at most the wet gain times the filters' peak to the power n times the
    // feedback to the power n - 1, and is heard n echoes after the input; the limiter holds the first, and so every
    // later one, at its ceiling.
    const double floor = gainOfDecibels (floorDb);
    const double peak = largestFilterPeak (s);
    const double first = wet * lowCutOvershoot * std::min (peak, static_cast<double> (limiterCeiling));
    if (first <= floor)
        return 0.0;
    double echoes = 1.0;
    if (gain > 0.0)
        echoes += std::ceil (std::log (floor / first) / std::log (gain));
    return echoes * echoSeconds (s, bpm) + ringSeconds;
}
} // namespace nu_delay_laws
