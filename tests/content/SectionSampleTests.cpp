// The section samples as the engine reads them from the generated archive: zones that cover the
// keyboard, loops that join without a step, pitches on their root notes, and an ensemble model that
// sounds wider than the single one.
#include "content/generator/DefaultContent.h"
#include "tests/content/GeneratedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

using namespace vantor::test;

namespace
{
constexpr Model models[] = { Model::ensemble, Model::single };

double noteHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

// Fundamental of a loop: the loop is demodulated at a reference frequency that fits the loop a whole
// number of times (the nearest to the expected note) and smoothed over one period, which removes the
// other harmonics; what is left turns at the fundamental's offset from the reference. Its mean rate of
// turn, weighted by its power, is the centre of the fundamental's spectrum: the frequency of a single
// tone, the mean frequency of a group of detuned copies.
struct Fundamental
{
    double frequency = 0.0;
    double strength = 0.0; // amplitude of the fundamental relative to the loop's RMS
};

Fundamental measureFundamental (const std::vector<double>& loop, int rate, double expected)
{
    const auto length = static_cast<int> (loop.size());
    const int reference = static_cast<int> (std::lround (expected * length / rate));
    const int period = std::max (1, static_cast<int> (std::lround (rate / expected)));

    std::vector<std::complex<double>> base (loop.size());
    for (int n = 0; n < length; ++n)
    {
        const double angle = -2.0 * std::numbers::pi * static_cast<double> (reference) * n / length;
        base[static_cast<std::size_t> (n)] = loop[static_cast<std::size_t> (n)] * std::polar (1.0, angle);
    }
    // Two circular moving averages of one period.
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<std::complex<double>> smooth (base.size());
        std::complex<double> sum = 0.0;
        for (int k = 0; k < period; ++k)
            sum += base[static_cast<std::size_t> (k % length)];
        for (int n = 0; n < length; ++n)
        {
            smooth[static_cast<std::size_t> (n)] = sum / static_cast<double> (period);
            sum += base[static_cast<std::size_t> ((n + period) % length)] - base[static_cast<std::size_t> (n)];
        }
        base = std::move (smooth);
    }

    double turning = 0.0, weight = 0.0, magnitude = 0.0, power = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const auto& a = base[static_cast<std::size_t> (n)];
        const auto& b = base[static_cast<std::size_t> ((n + 1) % length)];
        const double w = std::abs (a) * std::abs (b);
        turning += w * std::arg (b * std::conj (a));
        weight += w;
        magnitude += std::abs (a);
        power += loop[static_cast<std::size_t> (n)] * loop[static_cast<std::size_t> (n)];
    }
    Fundamental result;
    result.frequency = static_cast<double> (rate) * reference / length
                       + turning / weight * rate / (2.0 * std::numbers::pi);
    result.strength = 2.0 * magnitude / length / std::sqrt (power / length);
    return result;
}

// Energy of a loop's DFT at one bin.
// The bin's phasor turns by one step a sample (a rotation instead of a sine and cosine each sample: this
// runs over every harmonic of every zone, and unoptimised under the sanitizers it was most of the suite's
// time); it is set again from the exact angle every 256 samples so that rounding cannot build up.
double binEnergy (const std::vector<double>& loop, int bin)
{
    const auto length = static_cast<double> (loop.size());
    const auto angle = [&] (std::size_t n) { return -2.0 * std::numbers::pi * bin * static_cast<double> (n) / length; };
    const double stepRe = std::cos (angle (1)), stepIm = std::sin (angle (1));
    double re = 0.0, im = 0.0, phasorRe = 1.0, phasorIm = 0.0;
    for (std::size_t n = 0; n < loop.size(); ++n)
    {
        if (n % 256 == 0)
        {
            phasorRe = std::cos (angle (n));
            phasorIm = std::sin (angle (n));
        }
        re += loop[n] * phasorRe;
        im += loop[n] * phasorIm;
        const double turnedRe = phasorRe * stepRe - phasorIm * stepIm;
        phasorIm = phasorRe * stepIm + phasorIm * stepRe;
        phasorRe = turnedRe;
    }
    return re * re + im * im;
}

// Share of the energy around harmonic h (within `width` bins either side) that lies off the harmonic's
// own bin: 0 for a perfectly periodic tone, larger the more the harmonic is spread by detuned copies.
double spread (const std::vector<double>& loop, int cycles, int h, int width)
{
    const int centre = cycles * h;
    double at = 0.0, around = 0.0;
    for (int d = -width; d <= width; ++d)
        (d == 0 ? at : around) += binEnergy (loop, centre + d);
    return around / (at + around);
}

int cyclesOf (const ZoneRecord& zone, const GeneratedContent::Sample& sample)
{
    return static_cast<int> (std::lround (noteHz (zone.rootNote()) * zone.loopLength / sample.rate));
}
} // namespace

TEST (SectionSamples, ZoneListsCoverTheKeyboard)
{
    auto& generated = GeneratedContent::get();
    for (int s = 0; s < sectionCount; ++s)
        for (const auto model : models)
        {
            const auto list = generated.zoneList (s, model);
            ASSERT_NE (list, nullptr);
            const auto zones = generated.zones (s, model);
            ASSERT_EQ (zones.size(), static_cast<std::size_t> (zoneCount));
            for (int key = 0; key < 128; ++key)
                for (const int velocity : { 1, 64, 127 })
                {
                    const auto* zone = findZoneInList (list.get(), key, velocity);
                    ASSERT_NE (zone, nullptr) << s << " key " << key;
                    // Within the piano's range every key is at most three semitones from its zone's root.
                    const bool pianoKey = key >= 21 && key <= 108;
                    EXPECT_TRUE (! pianoKey || std::abs (key - zone->rootNote()) <= 3) << s << " key " << key;
                    EXPECT_GT (zone->sampleIndex, 0);
                }
        }
}

TEST (SectionSamples, EveryZoneIsALoopedSampleOfItsOwn)
{
    auto& generated = GeneratedContent::get();
    std::vector<int> used;
    for (int s = 0; s < sectionCount; ++s)
        for (const auto model : models)
            for (const auto& zone : generated.zones (s, model))
            {
                const auto sample = generated.sample (zone.sampleIndex);
                ASSERT_FALSE (sample.frames.empty()) << "16-bit mono sample " << zone.sampleIndex;
                EXPECT_EQ (zone.endFrame, static_cast<std::int32_t> (sample.frames.size()));
                EXPECT_GT (zone.loopLength, 0);
                EXPECT_LT (zone.loopLength, zone.endFrame) << "an onset plays before the loop";
                EXPECT_FLOAT_EQ (zone.fineTune, 0.0f);
                EXPECT_FLOAT_EQ (zone.loopTune, 0.0f);
                EXPECT_GT (zone.levelFactor, 0.5f);
                EXPECT_LT (zone.levelFactor, 1.5f);
                EXPECT_EQ (zone.flags & ~0x7F, 0) << "no formant zones, no drum list";
                used.push_back (zone.sampleIndex);
            }
    std::sort (used.begin(), used.end());
    EXPECT_EQ (std::adjacent_find (used.begin(), used.end()), used.end()) << "no sample is shared";
}

TEST (SectionSamples, LoopsJoinWithoutAStep)
{
    auto& generated = GeneratedContent::get();
    for (int s = 0; s < sectionCount; ++s)
        for (const auto model : models)
            for (const auto& zone : generated.zones (s, model))
            {
                const auto sample = generated.sample (zone.sampleIndex);
                const auto loop = loopOf (zone, sample);
                ASSERT_FALSE (loop.empty());

                // The waveform's own steepest step and sharpest bend inside the loop.
                double steepest = 0.0, sharpest = 0.0;
                for (std::size_t n = 1; n < loop.size(); ++n)
                    steepest = std::max (steepest, std::abs (loop[n] - loop[n - 1]));
                for (std::size_t n = 2; n < loop.size(); ++n)
                    sharpest = std::max (sharpest, std::abs (loop[n] - 2.0 * loop[n - 1] + loop[n - 2]));

                // Playback goes from the frame before the loop end straight to the loop start.
                const double last = loop.back(), beforeLast = loop[loop.size() - 2], first = loop.front();
                const double lsb = 1.0 / 32768.0;
                EXPECT_LE (std::abs (first - last), steepest + lsb) << s << " root " << zone.rootNote();
                EXPECT_LE (std::abs (first - 2.0 * last + beforeLast), sharpest + 2.0 * lsb)
                    << s << " root " << zone.rootNote();
            }
}

TEST (SectionSamples, NotesStartFromSilenceWithoutAClick)
{
    auto& generated = GeneratedContent::get();
    for (int s = 0; s < sectionCount; ++s)
        for (const auto model : models)
            for (const auto& zone : generated.zones (s, model))
            {
                const auto sample = generated.sample (zone.sampleIndex);
                const auto loop = loopOf (zone, sample);
                double steepest = 0.0;
                for (std::size_t n = 1; n < loop.size(); ++n)
                    steepest = std::max (steepest, std::abs (loop[n] - loop[n - 1]));

                EXPECT_EQ (sample.frames.front(), 0) << s << " root " << zone.rootNote();
                // The onset never moves faster than the steady sound does; -60 dBFS is the click floor.
                const auto onsetFrames = static_cast<std::size_t> (zone.endFrame - zone.loopLength);
                for (std::size_t n = 1; n <= onsetFrames; ++n)
                {
                    const double step = std::abs (sample.frames[n] - sample.frames[n - 1]) / 32768.0;
                    ASSERT_LE (step, steepest + 0.001) << s << " root " << zone.rootNote() << " frame " << n;
                }
            }
}

TEST (SectionSamples, FundamentalOfEveryZoneIsItsRootWithinOneCent)
{
    auto& generated = GeneratedContent::get();
    for (int s = 0; s < sectionCount; ++s)
        for (const auto model : models)
            for (const auto& zone : generated.zones (s, model))
            {
                const auto sample = generated.sample (zone.sampleIndex);
                const double expected = noteHz (zone.rootNote());
                const auto measured = measureFundamental (loopOf (zone, sample), sample.rate, expected);
                EXPECT_GT (measured.strength, 0.01) << "the fundamental is there to be measured";
                EXPECT_LT (std::abs (1200.0 * std::log2 (measured.frequency / expected)), 1.0)
                    << s << " root " << zone.rootNote() << " rate " << sample.rate;
            }
}

TEST (SectionSamples, SamplesAreLevelledAlike)
{
    auto& generated = GeneratedContent::get();
    for (int s = 0; s < sectionCount; ++s)
        for (const auto model : models)
            for (const auto& zone : generated.zones (s, model))
            {
                const auto loop = loopOf (zone, generated.sample (zone.sampleIndex));
                double power = 0.0, peak = 0.0;
                for (const double v : loop)
                {
                    power += v * v;
                    peak = std::max (peak, std::abs (v));
                }
                const double rmsDb = 10.0 * std::log10 (power / static_cast<double> (loop.size()));
                EXPECT_GT (rmsDb, -22.0) << s << " root " << zone.rootNote();
                EXPECT_LT (rmsDb, -17.5) << s << " root " << zone.rootNote();
                EXPECT_LT (peak, 0.9) << "headroom below full scale";
            }
}

TEST (SectionSamples, EnsembleSpreadsTheHarmonicsTheSingleModelKeepsPure)
{
    auto& generated = GeneratedContent::get();
    for (int s = 0; s < sectionCount; ++s)
    {
        const auto ensembleZones = generated.zones (s, Model::ensemble);
        const auto singleZones = generated.zones (s, Model::single);
        // Zones from C2 to C5 (roots 48 to 84).
        for (std::size_t z = 4; z <= 10; ++z)
        {
            const auto ensembleSample = generated.sample (ensembleZones[z].sampleIndex);
            const auto singleSample = generated.sample (singleZones[z].sampleIndex);
            const auto ensemble = loopOf (ensembleZones[z], ensembleSample);
            const auto single = loopOf (singleZones[z], singleSample);
            const int ensembleCycles = cyclesOf (ensembleZones[z], ensembleSample);
            const int singleCycles = cyclesOf (singleZones[z], singleSample);
            const double f0 = noteHz (ensembleZones[z].rootNote());
            // Every harmonic from 400 Hz to 4 kHz, where a chorus is heard, looked at +-8 Hz around: 8 bins
            // of the one-second ensemble loop, one bin of the tenth-of-a-second single loop.
            for (int h = 1, checked = 0; h * f0 <= 4000.0 && checked < 6; ++h)
            {
                // Harmonics the wave hardly has (a pulse has gaps in its series) are left out.
                const double amplitude = 2.0 * std::sqrt (binEnergy (single, singleCycles * h))
                                         / static_cast<double> (single.size());
                if (h * f0 < 400.0 || amplitude < 1e-3)
                    continue;
                ++checked;
                EXPECT_GT (spread (ensemble, ensembleCycles, h, 8), 0.02)
                    << s << " root " << ensembleZones[z].rootNote() << " h " << h;
                EXPECT_LT (spread (single, singleCycles, h, 1), 1e-4)
                    << s << " root " << singleZones[z].rootNote() << " h " << h;
            }
        }
    }
}

TEST (SectionSamples, ArchiveStaysAFewMegabytes)
{
    const auto size = GeneratedContent::get().bytes().size();
    EXPECT_GT (size, 1u << 20);
    EXPECT_LT (size, 8u << 20);
}

TEST (SectionSamples, BuildingTwiceGivesTheSameBytes)
{
    EXPECT_TRUE (buildDefaultContent() == GeneratedContent::get().bytes());
}
