#pragma once

#include "content/generator/SectionVoicing.h"
#include "content/generator/WaveCycle.h"

#include <cstdint>
#include <vector>

// A looped sample of one section at one root note. The loop holds a whole number of cycles of the
// fundamental (and, for the ensemble, of every modulation), so it is periodic by construction: the
// frame after the loop end is exactly the loop start. The sample rate is chosen per sample so that the
// loop's fundamental is the root note's frequency (to a few thousandths of a cent).
struct LoopPlan
{
    int sampleRate = 0;
    int loopFrames = 0;
    int cycles = 0; // of the fundamental in one loop
    int onsetFrames = 0; // the fade-in before the loop

    double fundamental() const noexcept { return static_cast<double> (sampleRate) * cycles / loopFrames; }
};

struct ZoneSample
{
    LoopPlan plan;
    std::vector<std::int16_t> frames; // onsetFrames + loopFrames mono frames; the loop is the tail
};

// Frequency of a MIDI note (69 = 440 Hz).
double noteFrequency (int note);

// Highest harmonic the samples hold. The instrument's voice filter keeps its top open at about 10 kHz, so
// harmonics above 11.76 kHz are not rendered at all.
constexpr double bandLimit = 11760.0;

// Nominal sample rate of the content: 2.4 times the band limit. The voices read their samples with linear
// interpolation, whose images of a harmonic at f lie at the sample rate (as played) +- f, folded into the
// host's band, and are weaker the smaller f is against the rate, by about 12 dB for each doubling of the
// rate. At this rate a held low violin note carries images about 55 dB below its strongest partial;
// five times the rate takes them below -80 dB, for five times the data and a voice reader that moves on
// two to three frames per output frame instead of about one in two.
constexpr int nominalSampleRate = 28000;

// Loop of the ensemble model: one second at the nominal rate, long enough for its slowest motion.
constexpr int ensembleLoopFrames = nominalSampleRate;
// Loop of the single model: about a tenth of a second of whole cycles.
constexpr double soloLoopSeconds = 0.1;

LoopPlan planEnsembleLoop (double rootFrequency, double onsetSeconds);
LoopPlan planSoloLoop (double rootFrequency, double onsetSeconds);

// The ensemble's motion: per copy, a delay in frames (at the loop's own rate) that drifts slowly and
// periodically around zero, so that each copy's pitch wanders a few cents up and down. The
// copies of different sections move in different phases.
class EnsembleMotion
{
public:
    static constexpr int copies = 4;

    explicit EnsembleMotion (int section);

    // Delay of copy c at loop frame n (0 <= n < ensembleLoopFrames).
    double delay (int copy, int n) const noexcept;

private:
    std::vector<double> delays; // copies x ensembleLoopFrames
};

// Level of every sample: its loop's RMS, unless the peak would pass `peakLimit` first.
constexpr double targetRms = 0.125;
constexpr double peakLimit = 0.89;

ZoneSample renderSoloSample (const SectionVoicing& voicing, const WaveCycle& cycle, double rootFrequency);
ZoneSample renderEnsembleSample (const SectionVoicing& voicing, const WaveCycle& cycle, const EnsembleMotion& motion,
                                 double rootFrequency);
