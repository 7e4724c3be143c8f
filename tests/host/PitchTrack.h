#pragma once

#include <vector>

// The pitch of one tone over time, and the vibrato it shows.
namespace vantor::test
{
// The pitch of a tone near `nominal` Hz (within about 100 Hz of it), in cents against `nominal`, one value every
// `step` samples from the first sample that has 12.5 ms of sound on either side. The tone's fundamental is mixed
// down to 0 Hz and low-passed at 150 Hz, which removes the other harmonics; the pitch is the rate at which its
// phase turns.
std::vector<double> pitchTrackCents (const std::vector<float>& samples, double sampleRate, double nominal, int step);

struct VibratoMeasure
{
    double rateHz = 0.0; // full cycles per second
    double depthCents = 0.0; // half the swing from the lowest to the highest pitch, the mean over the cycles
    double depthSpread = 0.0; // how far the depth of single cycles lies from that mean, at most (cents)
    int cycles = 0; // whole cycles measured
};

// The vibrato of a pitch track (`pointsPerSecond` values a second): cycles are counted between the track's
// upward crossings of its mean, each placed between two values (a crossing counts once the track has been
// half a standard deviation below the mean since the last).
VibratoMeasure measureVibrato (const std::vector<double>& cents, double pointsPerSecond);
} // namespace vantor::test
