#pragma once

#include "tests/dsp/effects/EffectMeasures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Measures of modulation as it is heard: how far a sine is delayed from moment to moment, how its level
// moves, its pitch, and the period of a slow movement in any of these.
namespace effect_test
{
// The delay (in frames) of a channel behind a sine of `hz` at frame 0 phase 0, window by window: the phase of
// the output against the input, unwrapped from window to window. Windows of `window` frames from `fromFrame`.
inline std::vector<double> delayTrack (const Frames& frames, int channel, double hz, double rate, int window,
                                       int fromFrame = 0)
{
    std::vector<double> track;
    const double w = 2.0 * M_PI * hz / rate;
    const int count = (int) (frames.size() / 2);
    double previous = 0.0;
    for (int start = fromFrame; start + window <= count; start += window)
    {
        double i = 0.0, q = 0.0;
        for (int n = start; n < start + window; ++n)
        {
            const double y = frames[2 * (std::size_t) n + (std::size_t) channel];
            i += y * std::sin (w * n);
            q += y * std::cos (w * n);
        }
        double delay = std::atan2 (-q, i) / w;
        if (! track.empty())
        {
            const double period = rate / hz;
            while (delay - previous > 0.5 * period)
                delay -= period;
            while (delay - previous < -0.5 * period)
                delay += period;
        }
        track.push_back (delay);
        previous = delay;
    }
    return track;
}

// The RMS level of a channel (or of L + R for channel 2), window by window.
inline std::vector<double> levelTrack (const Frames& frames, int channel, int window, int fromFrame = 0)
{
    std::vector<double> track;
    const int count = (int) (frames.size() / 2);
    for (int start = fromFrame; start + window <= count; start += window)
        track.push_back (channel == 2 ? monoRms (frames, start, start + window)
                                      : rms (frames, channel, start, start + window));
    return track;
}

// The period (in windows) of the strongest repetition of a track with a lag between `shortest` and `longest`:
// the lag of the highest autocorrelation there, refined between its neighbours.
inline double repetitionPeriod (const std::vector<double>& track, int shortest, int longest)
{
    double mean = 0.0;
    for (double x : track)
        mean += x;
    mean /= (double) std::max<std::size_t> (1, track.size());
    const auto correlation = [&] (int lag)
    {
        double sum = 0.0, a = 0.0, b = 0.0;
        for (std::size_t n = 0; n + (std::size_t) lag < track.size(); ++n)
        {
            const double x = track[n] - mean, y = track[n + (std::size_t) lag] - mean;
            sum += x * y;
            a += x * x;
            b += y * y;
        }
        return a > 0.0 && b > 0.0 ? sum / std::sqrt (a * b) : 0.0;
    };
    int best = shortest;
    double bestValue = -2.0;
    for (int lag = shortest; lag <= longest; ++lag)
        if (const double c = correlation (lag); c > bestValue)
        {
            bestValue = c;
            best = lag;
        }
    const double l = correlation (best - 1), r = correlation (best + 1), c = bestValue;
    const double bend = l - 2.0 * c + r;
    return bend < 0.0 ? best + 0.5 * (l - r) / bend : (double) best;
}

// The pitch of a channel from its rising zero crossings between two frames, interpolated between samples.
inline double pitchHz (const Frames& frames, int channel, double rate, int fromFrame, int toFrame)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int n = fromFrame + 1; n < toFrame; ++n)
    {
        const double a = frames[2 * (std::size_t) (n - 1) + (std::size_t) channel];
        const double b = frames[2 * (std::size_t) n + (std::size_t) channel];
        if (a < 0.0 && b >= 0.0)
        {
            const double at = n - 1 + a / (a - b);
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    return crossings > 0 ? rate * crossings / (last - first) : 0.0;
}

// A 440 Hz sine (amplitude 0.5) through an effect configured with `settings` at 48 kHz, in 128-frame blocks, with
// parameter `index` set to each of `steps` (frame, value) at the first block starting at or after its frame. The
// rendered frames.
inline constexpr float stepTestRate = 48000.0f;
inline constexpr int stepTestBlock = 128;

template <typename Effect>
Frames sineThroughSteps (const std::vector<Setting>& settings, int total, int index,
                         const std::vector<std::pair<int, float>>& steps)
{
    Effect effect;
    configure (effect, stepTestRate, settings);
    Frames frames = sine (total, 440.0, stepTestRate, 0.5f);
    std::size_t next = 0;
    for (int start = 0; start < total; start += stepTestBlock)
    {
        for (; next < steps.size() && steps[next].first <= start; ++next)
            effect.setParameter (index, steps[next].second);
        bool silent = false;
        effect.process (frames.data() + 2 * start, std::min (stepTestBlock, total - start), 0.0, &silent);
    }
    return frames;
}

template <typename Effect>
Frames sineThroughStep (const std::vector<Setting>& settings, int total, int stepAt, int index, float to)
{
    return sineThroughSteps<Effect> (settings, total, index, { { stepAt, to } });
}

inline double cents (double hz, double reference)
{
    return 1200.0 * std::log2 (hz / reference);
}

// The number a display text begins with.
inline double displayedNumber (const MorFX& effect, int index, float value)
{
    return std::atof (display (effect, index, value).c_str());
}

inline double rangeOf (const std::vector<double>& track, std::size_t from = 0)
{
    double lo = 1.0e30, hi = -1.0e30;
    for (std::size_t n = from; n < track.size(); ++n)
    {
        lo = std::min (lo, track[n]);
        hi = std::max (hi, track[n]);
    }
    return hi - lo;
}

// A rotary speaker's horn in revolutions per second, block by block, from the position it reports (16 units a
// revolution, the report wrapping at 8), with a steady tone running through; its speed (parameter 2) is set to
// `switchTo` before each block of `switchAt`.
inline std::vector<double> hornSpeeds (MorFX& rotary, float rate, int blocks, int block, std::vector<int> switchAt = {},
                                       float switchTo = 0.0f)
{
    float keyBlock[2] = { -10.0f, 0.0f };
    rotary.setKeyTrackSource (keyBlock);
    std::vector<double> speeds;
    Frames frames = sine (block, 440.0, rate, 0.3f);
    float previous = -1.0f;
    for (int b = 0; b < blocks; ++b)
    {
        for (int at : switchAt)
            if (b == at)
                rotary.setParameter (2, switchTo);
        bool silent = false;
        rotary.process (frames.data(), block, 0.0, &silent);
        if (previous >= 0.0f)
        {
            double fall = previous - keyBlock[1];
            if (fall < -4.0)
                fall += 8.0;
            speeds.push_back (fall / 16.0 * rate / block);
        }
        previous = keyBlock[1];
    }
    return speeds;
}
} // namespace effect_test
