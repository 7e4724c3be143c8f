#pragma once

#include <cmath>

// The one rule for a tempo handed in by a host or the engine: a finite tempo above 0 and at most 999 beats
// per minute is used; any other (0, negative, NaN, infinite, absurdly fast) is ignored and the previous tempo
// stays. Before any usable tempo arrives the tempo is 120.
inline constexpr double initialTempo = 120.0;
inline constexpr double fastestTempo = 999.0;

inline bool isUsableTempo (double bpm) noexcept
{
    return std::isfinite (bpm) && bpm > 0.0 && bpm <= fastestTempo;
}

// Frames per beat at a usable tempo: 1 / beatsPerSample when that is a finite positive number, otherwise
// from the tempo and the rate. Computed in double, so that very slow tempos stay finite.
inline double framesPerBeat (double bpm, double beatsPerSample, double sampleRate) noexcept
{
    if (std::isfinite (beatsPerSample) && beatsPerSample > 0.0)
        return 1.0 / beatsPerSample;
    return 60.0 * sampleRate / (isUsableTempo (bpm) ? bpm : initialTempo);
}
