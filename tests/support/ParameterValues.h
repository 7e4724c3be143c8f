#pragma once

#include <cmath>

// Values the engine's tests set and expect: the normalised value that selects a choice, a key's frequency, and a
// semitone as the engine's pitch step.
namespace vantor::test
{
// The normalised value whose int(value * scale) is n: the middle of n's step, safe from rounding either way.
constexpr float valueFor (int n, float scale)
{
    return (static_cast<float> (n) + 0.5f) / scale;
}

// The normalised value of part kind `kind` (a part's kind parameter has sixteen choices).
constexpr float kindValue (int kind)
{
    return valueFor (kind, 15.9f);
}

// The normalised value of choice n of a parameter whose choices run from 0 to `highest` (scaled by highest + 0.9).
constexpr float valueForChoice (int n, float highest)
{
    return valueFor (n, highest + 0.9f);
}

// The equal-tempered frequency of a MIDI key in Hz (key 69 is 440 Hz, key 60 middle C).
inline double keyFrequency (int key)
{
    return 440.0 * std::pow (2.0, (key - 69) / 12.0);
}

// One semitone as the engine counts pitch: the natural logarithm of a frequency ratio, ln(2) / 12.
constexpr float semitone = 0.057762265f;
} // namespace vantor::test
