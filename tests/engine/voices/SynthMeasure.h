#pragma once

#include "tests/support/AudioMeasures.h"

#include <vector>

// Measurements of synthesised tones, independent of their waveform.
namespace synth_measure
{
// Amplitude of the component at `frequency` in [from, from + length) under a Hann window.
double toneAmplitude (const std::vector<float>& x, double frequency, double rate, int from, int length);

// The frequency of the component near `expected`, from the phase it gains between two windows
// `gap` frames apart (precise to far below a cent for a steady tone with harmonics).
double measurePitch (const std::vector<float>& x, double expected, double rate, int from, int length, int gap);

// Level in dB relative to the fundamental of the strongest spectral line that is not a harmonic of
// `fundamental` (the aliasing products of a periodic tone). Uses 2^order frames from `from`.
double inharmonicLevelDb (const std::vector<float>& x, double fundamental, double rate, int from, int order);

using vantor::test::decibels;
} // namespace synth_measure
