#pragma once

#include <algorithm>
#include <cmath>

// Laws shared by the modulation effects.

// The Rate law: 400^(v - 0.5) Hz, 0.05 Hz to 20 Hz.
inline constexpr float logOfRateSpan = 5.991464f; // ln 400
inline constexpr float halfLogOfRateSpan = 2.995732f;
inline float rateLawHz (float v) noexcept
{
    return std::exp (logOfRateSpan * v - halfLogOfRateSpan);
}

// The Mix law: the dry share 1 - v^2 falls slowly at first and the wet share 2v - v^2 rises fast at first, so
// that their sum stays near full level across the control (each effect scales the wet share to its voices).
inline float dryShare (float v) noexcept
{
    return 1.0f - v * v;
}

inline float wetShare (float v) noexcept
{
    return 2.0f * v - v * v;
}

// The choruses' Depth law, in frames before the voice's own share: at most 24 ms and at most 20 ms per cycle of
// the LFO (a fast sweep stays narrow enough to keep its pitch bend mild), by the square of the setting.
inline constexpr float longestChorusDepthSeconds = 0.024f;
inline constexpr float chorusDepthSecondsPerCycle = 0.02f;
inline float chorusDepthFrames (float v, float rateHz, float sampleRate) noexcept
{
    return std::min (longestChorusDepthSeconds, chorusDepthSecondsPerCycle / rateHz) * sampleRate * v * v;
}

// The quad and space choruses' Depth law, in frames: 48 ms at the slowest rate setting down to 16 ms at the
// fastest, by the square of the depth share `share` (each chorus maps its Depth setting to that share).
inline constexpr float slowestSweepDepthSeconds = 0.048f;
inline constexpr float sweepDepthSecondsLostByRate = 0.032f;
inline float sweepDepthFrames (float rateSetting, float share, float sampleRate) noexcept
{
    return (slowestSweepDepthSeconds - sweepDepthSecondsLostByRate * rateSetting) * sampleRate * share * share;
}

// An LFO phase after one step, kept within [0, period): the period is taken off once when the phase passes
// it; a phase that still lies outside (a step longer than a period) or is no number starts over, so that the
// phase always stays where float-to-int conversion is defined.
inline float wrapPhase (float phase, float period) noexcept
{
    if (phase >= period)
        phase -= period;
    if (! (phase >= 0.0f && phase < period))
        phase = std::isfinite (phase) ? std::fmod (std::fabs (phase), period) : 0.0f;
    return phase;
}

// The same for a phase kept within [low, low + period).
inline float wrapPhaseFrom (float phase, float low, float period) noexcept
{
    return low + wrapPhase (phase - low, period);
}

// The coefficient of a one-pole follower updated every `frames` frames that settles with a time constant of
// `seconds`: how the modulation effects let a parameter step reach their sweeps without a click.
inline float followerCoefficient (float seconds, float sampleRate, int frames = 1) noexcept
{
    return 1.0f - std::exp (-static_cast<float> (frames) / (seconds * sampleRate));
}
