// What is special to the reverb modules: pre-delays, decay times that follow their controls, tails that
// end, and the dry path.
#include "ModuleTestSupport.h"

#include "dsp/filters/FilterCoefficients.h"
#include "dsp/modules/ReverbBlocks.h"

#include <algorithm>
#include <cstring>

using namespace vantor::test;

namespace
{
// Wet response of a reverb (DryWet 100) to a unit impulse on both channels, after the given settings.
std::vector<float> impulseResponse (const char* name, std::vector<std::pair<int, int>> settings, std::size_t frames)
{
    ModuleInstance instance (moduleNamed (name));
    instance.set (0, 100);
    for (const auto& [index, value] : settings)
        instance.set (index, value);
    // Applied after all settings and before the impulse, so the response is measured with the
    // final values.
    instance.snap();
    return renderModule (instance, impulse (frames, 1.0f, 1.0f));
}

// Reverberation time in seconds from the energy decay curve (backward-integrated energy of both channels):
// the time it takes to fall from -5 dB to -25 dB, times three.
double decayTime (const std::vector<float>& response)
{
    const std::size_t frames = response.size() / 2;
    std::vector<double> curve (frames + 1, 0.0);
    // Integrating from the end makes curve[i] the energy still to come from frame i on, so it
    // never rises and each threshold has one crossing.
    for (std::size_t i = frames; i-- > 0;)
    {
        const double l = response[2 * i];
        const double r = response[2 * i + 1];
        curve[i] = curve[i + 1] + l * l + r * r;
    }
    const auto firstBelow = [&curve, frames] (double db)
    {
        const double limit = curve[0] * std::pow (10.0, db / 10.0);
        for (std::size_t i = 0; i < frames; ++i)
            if (curve[i] < limit)
                return static_cast<double> (i);
        // A response that never falls below the limit counts as its full length. A silent one
        // gives the same frame for both thresholds and so a decay time of 0.
        return static_cast<double> (frames);
    };
    // The 20 dB span times three extrapolates to 60 dB: 14700 frames between the thresholds are a
    // third of a second, hence 1 s.
    return 3.0 * (firstBelow (-25.0) - firstBelow (-5.0)) / 44100.0;
}

// Largest magnitude over frames [from, to).
float peakBetween (const std::vector<float>& interleaved, std::size_t from, std::size_t to)
{
    float peak = 0.0f;
    for (std::size_t i = 2 * from; i < 2 * to && i < interleaved.size(); ++i)
        peak = std::max (peak, std::abs (interleaved[i]));
    return peak;
}

// The first frame in which either channel differs from exact zero, or the frame count if none
// does.
std::size_t firstSoundingFrame (const std::vector<float>& interleaved)
{
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        if (interleaved[i] != 0.0f)
            return i / 2;
    return interleaved.size() / 2;
}

TEST (ReverbBlocks, ToneControlsReadTheOnePoleTableWithoutInterpolation)
{
    // Lo Cut 0.01 and 0.5 read entries 511 and 652; Hi Cut 0.01 and 0.5 read 1015 and 932.
    EXPECT_EQ (reverb::toneCoefficient (reverb::loCutPosition (0.01f)), onePoleHighPassTable[511]);
    EXPECT_EQ (reverb::toneCoefficient (reverb::loCutPosition (0.5f)), onePoleHighPassTable[652]);
    EXPECT_EQ (reverb::toneCoefficient (reverb::hiCutPosition (0.01f)), onePoleHighPassTable[1015]);
    EXPECT_EQ (reverb::toneCoefficient (reverb::hiCutPosition (0.5f)), onePoleHighPassTable[932]);
    // Out-of-range positions end at the table's edges: NaN reads the first entry and 40 the last.
    EXPECT_EQ (reverb::toneCoefficient (NAN), onePoleHighPassTable[0]);
    EXPECT_EQ (reverb::toneCoefficient (40.0f), onePoleHighPassTable[CutoffTable::size - 1]);

    // The Lo Cut high-pass is about -3 dB at the frequency its position stands for (100 Hz here).
    reverb::ToneSets sets {};
    reverb::setLoCut (sets, 0.56235141f);
    float z = 0.0f;
    double in = 0.0;
    double out = 0.0;
    for (int n = 0; n < 44100; ++n)
    {
        const float x = static_cast<float> (std::sin (2.0 * M_PI * 100.0 * n / 44100.0));
        const float y = reverb::loCutHighPass (sets, z, x);
        // The first 0.1 s is left out so that the filter's start-up does not count. The remaining
        // 39690 frames are exactly 90 periods of 100 Hz, so the energy ratio has no partial-period
        // error.
        if (n >= 4410)
        {
            in += static_cast<double> (x) * x;
            out += static_cast<double> (y) * y;
        }
    }
    EXPECT_NEAR (10.0 * std::log10 (out / in), -3.0, 0.3);
}

// With both coefficients at 0 each filter remembers only its previous input, so the expected
// output can be written down directly. The inputs 1 and 0.25 give u = 0.5 and then -0.375.
TEST (ReverbBlocks, WithZeroCoefficientsTheTonePairIsAFixedDifferenceAndAverage)
{
    reverb::ToneSets sets {};
    reverb::setLoCut (sets, 1.0f); // entries at the top of the table hold 0
    reverb::setHiCut (sets, 1.0f);
    ASSERT_EQ (sets.aL, 0.0f);
    ASSERT_EQ (sets.aH, 0.0f);
    float lo = 0.0f;
    float hi = 0.0f;
    const float x[] = { 1.0f, 0.25f, -0.5f, 0.0f };
    float previousX = 0.0f;
    float previousU = 0.0f;
    for (const float v : x)
    {
        const float u = reverb::loCutHighPass (sets, lo, v);
        EXPECT_FLOAT_EQ (u, 0.5f * (v - previousX));
        // The two weights add up to 1, so a constant u would pass unchanged.
        EXPECT_FLOAT_EQ (reverb::hiCutShelf (sets, hi, u), 0.7505935f * u + 0.2494065f * previousU);
        previousX = v;
        previousU = u;
    }
}

// Sends a unit impulse through the line block by block and notes the frame at which it comes back.
// The length is the largest float below 356, so a line that rounded or interpolated would not
// return exactly 1 at frame 355.
TEST (ReverbBlocks, ALineDelaysByItsTruncatedLength)
{
    std::vector<float> line (4096, 0.0f);
    // The mask wraps indices by a bitwise and, so it has to be the power-of-two line size minus
    // one.
    const std::int32_t mask = 4095;
    std::int32_t writeIndex = 0;
    float values[reverb::frames];
    float taps[reverb::frames];
    int delay = -1;
    for (int block = 0; block < 8 && delay < 0; ++block)
    {
        // Taps are read before the block's values are written, so the impulse can come back in a
        // later block at the earliest.
        reverb::readTaps (line.data(), mask, writeIndex, 355.99997f, taps);
        for (int n = 0; n < reverb::frames; ++n)
        {
            values[n] = block == 0 && n == 0 ? 1.0f : 0.0f;
            if (taps[n] == 1.0f)
                delay = block * reverb::frames + n;
        }
        reverb::writeValues (line.data(), mask, writeIndex, values);
        writeIndex = reverb::advanceMono (writeIndex, mask);
    }
    EXPECT_EQ (delay, 355);
}

// One expectation: the module, the value for its parameter 1, and the frame at which the first wet
// sample appears.
struct PreDelayCase
{
    const char* module;
    int setting;
    std::size_t frames;
};

class ReverbPreDelay : public ::testing::TestWithParam<PreDelayCase>
{
};

TEST_P (ReverbPreDelay, TheWetSignalStartsAfterThePreDelay)
{
    const PreDelayCase& c = GetParam();
    // 4096 frames leave room for the longest expected start, 2047.
    const std::vector<float> wet = impulseResponse (c.module, { { 1, c.setting } }, 4096);
    EXPECT_EQ (firstSoundingFrame (wet), c.frames);
}

// The expected starts grow evenly with the setting, by about 9.6 frames per step for Medium and
// 19.8 for Small.
INSTANTIATE_TEST_SUITE_P (
    Reverbs, ReverbPreDelay,
    ::testing::Values (PreDelayCase { "Reverb Medium", 1, 73 }, PreDelayCase { "Reverb Medium", 50, 543 },
                       PreDelayCase { "Reverb Medium", 100, 1023 }, PreDelayCase { "Reverb Small", 1, 83 },
                       PreDelayCase { "Reverb Small", 50, 1055 }, PreDelayCase { "Reverb Small", 100, 2047 }));

struct DecayCase
{
    const char* module;
    int decayIndex;
    std::size_t frames; // long enough for the longest setting's tail to end
};

class ReverbDecay : public ::testing::TestWithParam<DecayCase>
{
};

// Runs the lowest, middle and highest setting in rising order, because each decay time is compared
// with the one before.
TEST_P (ReverbDecay, DecayTimeRisesWithItsControlAndTheTailEnds)
{
    const DecayCase& c = GetParam();
    double previous = 0.0;
    for (const int setting : { 0, 50, 100 })
    {
        const std::vector<float> wet = impulseResponse (c.module, { { c.decayIndex, setting } }, c.frames);
        const double t = decayTime (wet);
        std::printf ("%s decay %d: %.3f s, end %.3g\n", c.module, setting, t,
                     peakBetween (wet, c.frames - 4410, c.frames) / peakBetween (wet, 0, c.frames));
        // Each time must exceed the previous by more than 20 %. For the first setting previous is
        // 0, so this only demands a measurable decay.
        EXPECT_GT (t, previous * 1.2) << c.module << " at " << setting;
        previous = t;
        const float peak = peakBetween (wet, 0, c.frames);
        // The last 4410 frames, 0.1 s, must lie more than 60 dB below the response's peak.
        EXPECT_LT (peakBetween (wet, c.frames - 4410, c.frames), peak * 1.0e-3f) << c.module << " at " << setting;
    }
}

INSTANTIATE_TEST_SUITE_P (Reverbs, ReverbDecay,
                          ::testing::Values (DecayCase { "Reverb Medium", 5, 3 * 44100 },
                                             DecayCase { "Reverb Small", 5, 3 * 44100 },
                                             DecayCase { "Reverb Large", 5, 5 * 44100 },
                                             DecayCase { "Reverb Large 2", 5, 5 * 44100 },
                                             DecayCase { "Reverb Spacy", 5, 6 * 44100 }));

// Feeds the same noise once on the left and once on the right into two fresh instances and demands
// identical output, which only a tank fed equally by both channels can give. Fully wet, since a
// dry share would show which side was fed.
TEST (ReverbHall, TheMonoHallHearsLeftAndRightAlike)
{
    NoiseSource noise;
    std::vector<float> leftOnly (2 * 64 * 200, 0.0f);
    // Noise for 1280 of the 12800 frames; the silence after it lets the tail take part in the
    // comparison.
    for (std::size_t i = 0; i < leftOnly.size() / 2; ++i)
        leftOnly[2 * i] = i < 64 * 20 ? noise.next() : 0.0f;
    std::vector<float> rightOnly (leftOnly.size(), 0.0f);
    for (std::size_t i = 0; i < leftOnly.size() / 2; ++i)
        rightOnly[2 * i + 1] = leftOnly[2 * i];

    ModuleInstance a (moduleNamed ("Reverb Large 2"));
    ModuleInstance b (moduleNamed ("Reverb Large 2"));
    a.set (0, 100);
    b.set (0, 100);
    EXPECT_EQ (renderModule (a, leftOnly), renderModule (b, rightOnly));
}

// At DryWet 0 the output must equal the input bit for bit, yet the reverb has to keep running
// underneath, so that turning the control up reveals a tail already there.
TEST (ReverbRoom, DryWetAtZeroPassesTheInputWhileTheTailBuildsUp)
{
    ModuleInstance instance (moduleNamed ("Reverb Medium"));
    instance.set (0, 0);
    const std::vector<float> input = impulse (64 * 40, 0.8f, -0.6f);
    const std::vector<float> output = renderModule (instance, input);
    EXPECT_EQ (std::memcmp (input.data(), output.data(), input.size() * sizeof (float)), 0);

    instance.set (0, 100);
    ModuleBlock block {};
    // The block goes in as silence, so whatever is heard comes from the earlier impulse.
    instance.process (block.data());
    EXPECT_GT (blockPeak (block), 1.0e-4f) << "the tail built up meanwhile is heard at once";
}
} // namespace
