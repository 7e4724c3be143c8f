// The vibrato as a musician hears it at every block size a host may use: one held note of a single section,
// with the mod wheel up and "MW Vibrato" open, its pitch tracked from the rendered audio in cents. The
// vibrato is audible, runs at the rate "Vibrato Speed" names, and keeps its rate and depth at 1, 24 and 512
// frames per block and with sizes that change from block to block, in both formats.

#include "tests/host/PitchTrack.h"
#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 512;
constexpr int note = 69; // the viola's A, 440 Hz
constexpr double nominal = 440.0;
constexpr int trackStep = 48; // one pitch value a millisecond
constexpr double heldSeconds = 3.5;
constexpr double measuredFrom = 0.5; // once the mod wheel's smoothing has settled

struct BlockCase
{
    const char* name;
    BlockPlan plan;
};

// The message thread's ticks switch the model: probe notes, with time passing between them as in a real-time
// host, until the note sounds and its pitch holds within a cent (the ensemble model's detuned copies make it
// wander by several). A silent probe does not count: its track reads 0 cents throughout, and a probe that
// met the reload's silent blocks (a host not ahead of real time while the switch reloads) would pass for the
// solo model. Returns whether it did before a deadline.
bool waitForOneSteadyTone (SoundingInstance& p)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 30000; // generous for a loaded machine
    for (;;)
    {
        const auto probe = p.render (0.4, { { 0, noteOn (note) }, { p.samples (0.35), noteOff (note) } });
        p.render (1.0); // the release
        const auto cents = pitchTrackCents (probe.left, sampleRate, nominal, trackStep);
        const auto from = cents.begin() + std::min ((std::ptrdiff_t) cents.size(), (std::ptrdiff_t) 100);
        const auto to = cents.begin() + std::min ((std::ptrdiff_t) cents.size(), (std::ptrdiff_t) 300);
        // The stretch of the probe the track's window reads (its values 100 to 300).
        const int soundFrom = 100 * trackStep, soundLength = 200 * trackStep + p.samples (0.025);
        const bool sounds = probe.size() >= soundFrom + soundLength
                            && decibels (rmsOf (probe.left.data() + soundFrom, soundLength)) > -50.0;
        if (sounds && from < to)
        {
            const auto [low, high] = std::minmax_element (from, to);
            if (*high - *low < 1.0)
                return true;
        }
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
}

// The vibrato of the held note, rendered by a fresh instance in the planned blocks.
VibratoMeasure vibratoAt (BuiltFormat format, const BlockPlan& plan, double& namedRate)
{
    SoundingInstance p (format, sampleRate, maxBlock);
    EXPECT_TRUE (p.isReady()) << "the content never sounded";

    // One steady tone: the solo model, the viola alone, and no effect that moves the pitch on its own.
    for (const char* row : { "Ensemble", "Violin", "Trumpet", "Horn", "Contra Bass", "Cello", "Chorus", "Tinctor", "EQ",
                             "Delay", "Spring Reverb" })
        p->setParameterValue (p->findParameter (row), 0.0f);
    p->setParameterValue (p->findParameter ("Viola"), 1.0f);
    p->setParameterValue (p->findParameter ("MW Vibrato"), 1.0f);
    EXPECT_TRUE (waitForOneSteadyTone (p)) << "the solo model never sounded";

    const auto speedRow = p->findParameter ("Vibrato Speed");
    namedRate = p->parameterText (speedRow).upToFirstOccurrenceOf (" Hz", false, false).getDoubleValue();

    const auto out = renderBlocks (*p, p.samples (heldSeconds), plan,
                                   { { 0, juce::MidiMessage::controllerEvent (1, 1, 127) }, { 0, noteOn (note) } });
    const auto cents = pitchTrackCents (out.left, sampleRate, nominal, trackStep);
    const auto from = std::min ((std::ptrdiff_t) cents.size(), (std::ptrdiff_t) (measuredFrom * sampleRate / trackStep));
    return measureVibrato (std::vector<double> (cents.begin() + from, cents.end()), sampleRate / trackStep);
}

class Vibrato : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (Vibrato, RateAndDepthAreTheSameAtEveryBlockSize)
{
    double namedRate = 0.0;
    const auto reference = vibratoAt (GetParam(), fixedBlocks (512), namedRate);
    ASSERT_GT (namedRate, 1.0) << "the rate \"Vibrato Speed\" names";

    // Full mod wheel and "MW Vibrato" at full bend the pitch by about a semitone either way.
    EXPECT_GT (reference.depthCents, 50.0) << "an audible vibrato";
    EXPECT_LT (reference.depthCents, 200.0);
    EXPECT_GE (reference.cycles, 10);
    EXPECT_NEAR (reference.rateHz, namedRate, 0.01 * namedRate) << "the rate the control names";
    EXPECT_LT (reference.depthSpread, 2.0) << "every cycle alike";

    const BlockCase cases[] = { { "1 frame", fixedBlocks (1) },
                                { "24 frames", fixedBlocks (24) },
                                { "changing sizes", changingBlocks (maxBlock) } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double ignored = 0.0;
        const auto v = vibratoAt (GetParam(), c.plan, ignored);
        EXPECT_NEAR (v.rateHz, reference.rateHz, 0.01 * reference.rateHz) << "Hz, against 512-frame blocks";
        EXPECT_NEAR (v.depthCents, reference.depthCents, 2.0) << "cents, against 512-frame blocks";
        EXPECT_LT (v.depthSpread, 2.0) << "every cycle alike";
        EXPECT_GE (v.cycles, 10); // the LFO runs freely: where the note meets it moves a crossing in or out
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, Vibrato, ::testing::Values (BuiltFormat::vst3, BuiltFormat::vst2), formatName);
} // namespace
} // namespace vantor::test
