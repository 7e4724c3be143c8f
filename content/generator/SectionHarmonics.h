#pragma once

#include "content/generator/SectionVoicing.h"

#include <complex>
#include <vector>

// Complex response of a section's formant filter at a frequency in Hz.
std::complex<double> formantResponse (const SectionVoicing& voicing, double frequency);

// Amplitude of harmonic h (1, 2, ...) of the section's source wave at unit peak level.
double sourceHarmonic (const SectionVoicing& voicing, int h);

// Fade of the harmonics towards the band limit: 1 up to 0.72 of the limit, then a raised-cosine fall to
// 0 at the limit, so that the cut leaves no ringing in the wave.
double bandLimitGain (double frequency, double limit);

// The complex harmonics 1..n (index h - 1) of one cycle of the section's sound at the fundamental f0:
// source wave through the formant filter, band-limited to `limit` Hz.
std::vector<std::complex<double>> sectionHarmonics (const SectionVoicing& voicing, double f0, double limit);
