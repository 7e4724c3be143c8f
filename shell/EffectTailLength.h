#pragma once

// How long the instrument's effect sections ring on after the last note has ended, at their current
// settings: what the host is told as the tail, so that it keeps processing until the echoes and the reverb
// have died away.
struct EffectTailSettings
{
    bool delayOn = false;
    float delayTime = 0.5f; // the "Del Time" row: a tempo division
    float delayFeedback = 0.5f; // the "Del Feedback" row: the share of each echo fed back
    bool reverbOn = false;
    float reverbPreDelay = 0.3f; // the "Reverb Pre-Delay" row: 0 to 250 ms
    float reverbTime = 0.6f; // the "Reverb Time" row: 1 to 10 s, as its text shows
};

// The longest tail a host is told of: feedback held near 1 would ring for ever.
inline constexpr double kLongestEffectTailSeconds = 30.0;

// Seconds until the effects' output has fallen by 60 dB (the echoes of the delay one after the other, then
// the reverb's decay after its pre-delay, when both are on), at `bpm` for the delay's synced time; capped at
// kLongestEffectTailSeconds. 0 when neither section is on.
double effectTailSeconds (const EffectTailSettings& settings, double bpm) noexcept;

// The tail as the host is told of it: rounded up to a step of kTailReportStepSeconds, so that a knob turned
// through its range tells the host of a few new lengths rather than one per move (a host may restart its
// processing for each), and the host never hears of less than the effects ring.
inline constexpr double kTailReportStepSeconds = 0.5;
double reportedTailSeconds (double tailSeconds) noexcept;
