// The vibrato of the mod wheel is the same music whatever blocks the host hands over: its rate and its depth,
// measured in cents from the rendered pitch, agree within 1 % with those of 512-frame blocks at every block
// size from 1 to 4096 frames, and with sizes that change from block to block.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int note = 57; // A3: 220 Hz
constexpr double noteHz = 220.0;
constexpr double renderSeconds = 4.0;
constexpr double settleSeconds = 0.5; // the attack and the mod wheel's glide are left out
constexpr int changingBlockSizes = -1;

struct Vibrato
{
    double rateHz = 0.0;
    double depthCents = 0.0; // half the distance between the mean peaks and the mean troughs
};

// The pitch in cents against the note, every `hop` frames: the signal mixed down by the note's frequency and
// averaged over four of its periods (which cancels every partial of the note and its octaves), whose phase
// advance is the distance from the note.
std::vector<double> pitchTrack (const std::vector<float>& x, int hop)
{
    const double w = 2.0 * 3.141592653589793 * noteHz / rate;
    const int window = (int) std::lround (4.0 * rate / noteHz);
    std::vector<std::complex<double>> mixed (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        mixed[i] = (double) x[i] * std::polar (1.0, -w * (double) i);

    std::vector<std::complex<double>> sums (x.size() + 1);
    for (size_t i = 0; i < x.size(); ++i)
        sums[i + 1] = sums[i] + mixed[i];

    std::vector<double> cents;
    for (int at = window + hop; at + window < (int) x.size(); at += hop)
    {
        const auto a = sums[(size_t) at] - sums[(size_t) (at - window)];
        const auto b = sums[(size_t) (at + hop)] - sums[(size_t) (at + hop - window)];
        const double advance = std::arg (b * std::conj (a)); // radians over `hop` frames
        const double hz = noteHz + advance * rate / (2.0 * 3.141592653589793 * hop);
        cents.push_back (centsBetween (hz, noteHz));
    }
    return cents;
}

Vibrato measureVibrato (const std::vector<float>& x)
{
    constexpr int hop = 32;
    const int skip = (int) (settleSeconds * rate);
    const auto track = pitchTrack (std::vector<float> (x.begin() + skip, x.end()), hop);
    Vibrato v;
    if (track.size() < 100)
        return v;
    double mean = 0.0;
    for (const double c : track)
        mean += c / (double) track.size();

    // Upward crossings of the mean (with a little hysteresis) time the cycles; the extremes between them
    // give the depth.
    std::vector<int> crossings;
    std::vector<double> peaks, troughs;
    double high = mean, low = mean;
    bool above = track[0] > mean;
    for (int i = 1; i < (int) track.size(); ++i)
    {
        const double c = track[(size_t) i];
        high = std::max (high, c);
        low = std::min (low, c);
        if (! above && c > mean + 2.0)
        {
            above = true;
            crossings.push_back (i);
            if (crossings.size() > 1)
                troughs.push_back (low);
            low = mean;
        }
        else if (above && c < mean - 2.0)
        {
            above = false;
            if (! crossings.empty())
                peaks.push_back (high);
            high = mean;
        }
    }
    if (crossings.size() < 3 || peaks.empty() || troughs.empty())
        return v;
    const double cycles = (double) crossings.size() - 1.0;
    v.rateHz = cycles * rate / ((double) (crossings.back() - crossings.front()) * hop);
    double peakMean = 0.0, troughMean = 0.0;
    for (const double p : peaks)
        peakMean += p / (double) peaks.size();
    for (const double t : troughs)
        troughMean += t / (double) troughs.size();
    v.depthCents = (peakMean - troughMean) / 2.0;
    return v;
}

Vibrato renderVibrato (BuiltFormat format, int block)
{
    const int maxBlock = block == changingBlockSizes ? 4096 : block;
    auto plugin = loadBuiltPlugin (format);
    if (plugin == nullptr)
        return {};
    plugin->prepare (rate, maxBlock, true);
    const std::vector<TimedEvent> events { { 0, juce::MidiMessage::controllerEvent (1, 1, 127) }, { 0, noteOn (note) } };
    const auto out = renderBlocks (*plugin, (int) (renderSeconds * rate),
                                   block == changingBlockSizes ? changingBlocks (maxBlock) : fixedBlocks (block), events);
    plugin->release();
    return measureVibrato (out.left);
}

struct VibratoCase
{
    BuiltFormat format;
    int block;
};

class VibratoTable : public ::testing::TestWithParam<VibratoCase>
{
};

const Vibrato& referenceVibrato (BuiltFormat format)
{
    static std::map<BuiltFormat, Vibrato> measured;
    auto found = measured.find (format);
    if (found == measured.end())
        found = measured.emplace (format, renderVibrato (format, 512)).first;
    return found->second;
}

TEST_P (VibratoTable, RateAndDepthDoNotDependOnTheBlockSize)
{
    const auto& c = GetParam();
    const auto& reference = referenceVibrato (c.format);
    ASSERT_GT (reference.depthCents, 20.0) << "the mod wheel gives a vibrato at 512-frame blocks";
    ASSERT_GT (reference.rateHz, 1.0);

    const auto v = renderVibrato (c.format, c.block);
    EXPECT_NEAR (v.rateHz, reference.rateHz, 0.01 * reference.rateHz) << "rate in Hz";
    EXPECT_NEAR (v.depthCents, reference.depthCents, 0.01 * reference.depthCents) << "depth in cents";
}

std::vector<VibratoCase> vibratoCases()
{
    std::vector<VibratoCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const int block : { 1, 8, 15, 16, 24, 31, 33, 100, 4096, changingBlockSizes })
            cases.push_back ({ format, block });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, VibratoTable, ::testing::ValuesIn (vibratoCases()),
                          [] (const ::testing::TestParamInfo<VibratoCase>& info)
                          {
                              return std::string (info.param.format == BuiltFormat::vst3 ? "VST3_" : "VST2_")
                                     + (info.param.block == changingBlockSizes
                                            ? std::string ("changing")
                                            : std::to_string (info.param.block) + "frames");
                          });
} // namespace
} // namespace vantor::test
