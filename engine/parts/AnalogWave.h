#pragma once

// The oscillator waves of an Analog part ("Wave" and "Osc2 Wave", int(7.9 v)). The values are stored in
// presets: never renumber them; 7 shows an empty text.
enum class AnalogWave : int
{
    sawSync = 0,
    squareSync = 1,
    squarePwm = 2,
    sawPitch = 3,
    squarePitch = 4,
    sawUnison = 5,
    wavetable = 6,
};

constexpr int toInt (AnalogWave wave) noexcept
{
    return static_cast<int> (wave);
}
