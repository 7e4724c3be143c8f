#pragma once

#include <cstddef>
#include <vector>

// Measures of rendered audio as a musician hears it: level, pitch, clicks.
namespace vantor::test
{
double rmsOf (const float* samples, int count);
float peakOf (const float* samples, int count);
double decibels (double level);

// The fundamental frequency of a steady tone near `expected` Hz: the strongest of its first eight harmonics
// (searched within 3 % of k times the expected frequency) measured from the phase advance between two
// windows, divided by its number. 0 when the tone is too short or no harmonic stands out.
double measureFundamental (const float* samples, int count, double sampleRate, double expected);

double centsBetween (double frequency, double reference);

// The spectrum of a stretch of sound as levels in dB of its ten octave bands, centred from 31.25 Hz
// to 16 kHz: the power of one Hann-windowed frame of 32768 samples from the middle of the stretch. Empty
// when the stretch is shorter than a frame.
std::vector<double> octaveBandLevels (const float* samples, int count, double sampleRate);

// A peak of a spectrum: its frequency in Hz and its level in dB against the strongest peak.
struct SpectralPeak
{
    double frequency = 0.0;
    double decibels = -300.0; // none
};

// The strongest peak that is no partial of a steady tone, at or above `fromHz`, against the tone's strongest
// partial: one Blackman-Harris-windowed frame of 65536 samples from the middle of the stretch (sidelobes at
// -92 dB). With a fundamental near `expected` Hz (refined from the partials), a peak within six bins of one of
// its multiples is a partial; with `expected` 0 (a tone whose detuned copies spread its partials) every peak
// from `fromHz` up counts. No peak (-300 dB) when the stretch is shorter than the frame.
SpectralPeak strongestInharmonicPeak (const float* samples, int count, double sampleRate, double expected, double fromHz);

// The largest sample-to-sample step in [start, end).
float largestStep (const float* samples, int start, int end);

// How much a change steps out of the steady signal: the largest sample-to-sample step in [changeStart,
// changeEnd) less the largest step in the steady stretch [steadyStart, steadyEnd); 0 when the change
// steps no more than the steady signal does.
float stepExcess (const float* samples, int changeStart, int changeEnd, int steadyStart, int steadyEnd);
} // namespace vantor::test
