#include "shell/EffectTailLength.h"

#include "dsp/effects/delays/NuDelayDivisions.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kDecayOfTail = 1.0e-3; // -60 dB
constexpr double kTailSecondsPerMinute = 60.0;
constexpr double kLongestPreDelaySeconds = 0.25;
constexpr double kShortestReverbSeconds = 1.0; // "Reverb Time" at 0; 10 times that at 1

double delayTailSeconds (const EffectTailSettings& s, double bpm)
{
    const int division = std::clamp ((int) (std::clamp (s.delayTime, 0.0f, 1.0f) * 19.9f), 0, nuDelayDivisionCount - 1);
    const double echo = nuDelayDivisions[division].beats * kTailSecondsPerMinute / bpm;
    const double feedback = std::clamp ((double) s.delayFeedback, 0.0, 1.0);
    if (feedback >= 1.0)
        return kLongestEffectTailSeconds;
    // The first echo, then as many more as the feedback takes to fall by 60 dB.
    const double echoes = feedback <= kDecayOfTail ? 1.0
                                                   : 1.0 + std::ceil (std::log (kDecayOfTail) / std::log (feedback));
    return echo * echoes;
}

double reverbTailSeconds (const EffectTailSettings& s)
{
    return kLongestPreDelaySeconds * std::clamp ((double) s.reverbPreDelay, 0.0, 1.0)
           + kShortestReverbSeconds * std::pow (10.0, std::clamp ((double) s.reverbTime, 0.0, 1.0));
}
} // namespace

double effectTailSeconds (const EffectTailSettings& settings, double bpm) noexcept
{
    if (! (bpm > 0.0) || ! std::isfinite (bpm))
        bpm = 120.0;
    double tail = 0.0;
    if (settings.delayOn)
        tail += delayTailSeconds (settings, bpm);
    if (settings.reverbOn)
        tail += reverbTailSeconds (settings);
    return std::min (tail, kLongestEffectTailSeconds);
}

double reportedTailSeconds (double tailSeconds) noexcept
{
    if (! (tailSeconds > 0.0))
        return 0.0;
    return std::ceil (tailSeconds / kTailReportStepSeconds - 1.0e-9) * kTailReportStepSeconds;
}
