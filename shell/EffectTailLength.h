#pragma once

// How long the instrument rings on after the last key is up is what the host is told as the tail, so that it
// keeps processing until the voices' release, the echoes and the reverb have died away: the engine works out the
// release and each effect section its own tail from its settings (see MorFXParameters::tailSeconds), to this
// floor, and the instrument chains them (shell/ChainedTail.h).
inline constexpr double kTailFloorDb = -90.0;

// The voices' release is told for keys from C1 up (the lowest key of a five-octave keyboard): key tracking lets
// lower keys ring longer.
inline constexpr int kTailLowestKey = 36;

// What the voices hand the effect sections at any one frequency is no louder than this (dBFS): the loudest note
// the instrument plays, a contra bass's C1 at velocity 127 with every level at its top, peaks at -15.7 dBFS
// (measured), and the laws of the sections take a full-scale input at the frequency that rings longest.
inline constexpr double kLoudestVoiceDb = -12.0;

// The tempo a synced echo is timed at when the host tells none.
inline constexpr double kTailFallbackBpm = 120.0;

// The longest tail a host is told of as a length: a longer one (or one that rings for ever) is told as
// infinite. Longer ones would overflow the sample counts the formats hand on at the highest rates.
inline constexpr double kLongestFiniteTailSeconds = 2400.0;

// The tail as the host is told of it: rounded up to a step of kTailReportStepSeconds, so that a knob turned
// through its range tells the host of a few new lengths rather than one per move (a host may restart its
// processing for each), and the host never hears of less than the effects ring; infinity (which JUCE's clients
// pass on as the formats' infinite tail, or the largest length) beyond kLongestFiniteTailSeconds.
inline constexpr double kTailReportStepSeconds = 0.5;
double reportedTailSeconds (double tailSeconds) noexcept;
