#pragma once

// The engine keeps pitches as natural logarithms of frequency ratios.
namespace pitch_units
{
inline constexpr float semitone = 0.057762265f; // ln 2 / 12
} // namespace pitch_units
