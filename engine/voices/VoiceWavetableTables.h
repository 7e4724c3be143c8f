#pragma once

// Fixed unison data of the wavetable voice, per oscillator 0..8 (oscillator 2 is the centre).
namespace wavetable_tables
{
constexpr int oscillators = 9;
constexpr int voicingRows = 7;
extern const float detune[oscillators];
extern const float leftWeight[oscillators];
extern const float rightWeight[oscillators];
extern const float startPhase[oscillators];
// Pitch ratios by "Voicing" setting ("+0", "+12", "-12", "+0/+12", "+0/-12", "+7", "-5").
extern const float voicing[voicingRows][oscillators];
} // namespace wavetable_tables
