// What is special to the reverb modules: pre-delays, decay times that follow their controls, tails that
// end, and the dry path.
#include "ModuleTestSupport.h"

#include "catalogue/filters/FilterCoefficients.h"
#include "catalogue/modules/ReverbBlocks.h"

#include <algorithm>
#include <cstring>

using namespace vantor::test;

namespace
{
// Renders cover whole blocks only: lengths are rounded down to a multiple of 64 frames.
constexpr std::size_t wholeBlocks (std::size_t frames)
{
    return frames / moduleBlockFrames * moduleBlockFrames;
}

// Wet response of a reverb (DryWet 100) to a unit impulse on both channels, after the given settings.
std::vector<float> impulseResponse (const char* name, std::vector<std::pair<int, int>> settings, std::size_t frames)
{
    ModuleInstance instance (moduleNamed (name));
    instance.set (0, 100);
    for (const auto& [index, value] : settings)
        instance.set (index, value);
    instance.snap();
    return renderModule (instance, impulse (wholeBlocks (frames), 1.0f, 1.0f));
}

// Reverberation time in seconds from the energy decay curve (backward-integrated energy of both channels):
// the time it takes to fall from -5 dB to -25 dB, times three.
double decayTime (const std::vector<float>& response)
{
    const std::size_t frames = response.size() / 2;
    std::vector<double> curve (frames + 1, 0.0);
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
        return static_cast<double> (frames);
    };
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
        if (n >= 4410)
        {
            in += static_cast<double> (x) * x;
            out += static_cast<double> (y) * y;
        }
    }
    EXPECT_NEAR (10.0 * std::log10 (out / in), -3.0, 0.3);
}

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
        EXPECT_FLOAT_EQ (reverb::hiCutShelf (sets, hi, u), 0.7505935f * u + 0.2494065f * previousU);
        previousX = v;
        previousU = u;
    }
}

TEST (ReverbBlocks, ALineDelaysByItsTruncatedLength)
{
    std::vector<float> line (4096, 0.0f);
    const std::int32_t mask = 4095;
    std::int32_t writeIndex = 0;
    float values[reverb::frames];
    float taps[reverb::frames];
    int delay = -1;
    for (int block = 0; block < 8 && delay < 0; ++block)
    {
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
    const std::vector<float> wet = impulseResponse (c.module, { { 1, c.setting } }, 4096);
    EXPECT_EQ (firstSoundingFrame (wet), c.frames);
}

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

TEST_P (ReverbDecay, DecayTimeRisesWithItsControlAndTheTailEnds)
{
    const DecayCase& c = GetParam();
    double previous = 0.0;
    for (const int setting : { 0, 50, 100 })
    {
        const std::vector<float> wet = impulseResponse (c.module, { { c.decayIndex, setting } }, c.frames);
        const double t = decayTime (wet);
        EXPECT_GT (t, previous * 1.2) << c.module << " at " << setting;
        previous = t;
        const float peak = peakBetween (wet, 0, c.frames);
        EXPECT_LT (peakBetween (wet, c.frames - 4410, c.frames), peak * 1.0e-3f) << c.module << " at " << setting;
    }
}

INSTANTIATE_TEST_SUITE_P (Reverbs, ReverbDecay,
                          ::testing::Values (DecayCase { "Reverb Medium", 5, 3 * 44100 },
                                             DecayCase { "Reverb Small", 5, 3 * 44100 },
                                             DecayCase { "Reverb Large", 5, 5 * 44100 },
                                             DecayCase { "Reverb Large 2", 5, 5 * 44100 },
                                             DecayCase { "Reverb Spacy", 5, 6 * 44100 }));

TEST (ReverbHall, TheMonoHallHearsLeftAndRightAlike)
{
    NoiseSource noise;
    std::vector<float> leftOnly (2 * 64 * 200, 0.0f);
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

// Noise of the given amplitude on both channels, then silence.
std::vector<float> noiseThenSilence (std::size_t noiseFrames, std::size_t frames, float amplitude)
{
    NoiseSource noise (amplitude);
    std::vector<float> v (2 * wholeBlocks (frames), 0.0f);
    for (std::size_t i = 0; i < 2 * noiseFrames; ++i)
        v[i] = noise.next();
    return v;
}

double rmsBetween (const std::vector<float>& interleaved, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i)
        sum += static_cast<double> (interleaved[i]) * interleaved[i];
    return std::sqrt (sum / static_cast<double> (2 * (to - from)));
}

class ReverbGate : public ::testing::TestWithParam<const char*>
{
};

TEST_P (ReverbGate, AnOpenGateSoundsLikeTheUngatedHall)
{
    const std::vector<float> input = noiseThenSilence (64 * 100, 64 * 300, 0.7f);
    ModuleInstance gated (moduleNamed (GetParam()));
    ModuleInstance hall (moduleNamed ("Reverb Large 2"));
    for (ModuleInstance* m : { &gated, &hall })
    {
        m->set (0, 80);
        m->set (5, 100);
    }
    EXPECT_EQ (renderModule (gated, input), renderModule (hall, input));
}

TEST_P (ReverbGate, TheGateClosesWhenTheFollowedLevelFallsBelowItsThreshold)
{
    // Setting 83 opens the gate while its envelope is at least 0.49. After reset the envelope starts at 1
    // and, with a quiet input, falls as 0.99994^n: the gate stays open for at least 11888 samples (where
    // 0.99994^n alone reaches 0.49) and has started to close by 12580 (where it reaches 0.47, leaving room
    // for levels up to 0.02).
    const std::size_t frames = 64 * 1400;
    const std::vector<float> input = noiseThenSilence (frames, frames, 0.004f);
    ModuleInstance gated (moduleNamed (GetParam()));
    ModuleInstance hall (moduleNamed ("Reverb Large 2"));
    for (ModuleInstance* m : { &gated, &hall })
        m->set (0, 100);
    gated.set (8, 83);
    const std::vector<float> open = renderModule (hall, input);
    const std::vector<float> out = renderModule (gated, input);
    ASSERT_LT (peakBetween (open, 0, frames), 0.02f) << "the followed level must stay quiet";

    EXPECT_EQ (std::memcmp (open.data(), out.data(), 2 * 11800 * sizeof (float)), 0);
    EXPECT_NE (std::memcmp (open.data(), out.data(), 2 * 12600 * sizeof (float)), 0);
    // A second later the envelope is below 0.1: the gain is under 0.61^8, about -34 dB.
    EXPECT_LT (rmsBetween (out, 56000, 64 * 1400), 0.03 * rmsBetween (open, 56000, 64 * 1400));
}

TEST (ReverbGate, TheOutputGateCutsTheTailShort)
{
    ModuleInstance gated (moduleNamed ("Reverb Out Gate"));
    ModuleInstance hall (moduleNamed ("Reverb Large 2"));
    for (ModuleInstance* m : { &gated, &hall })
        m->set (0, 100);
    gated.set (8, 100);
    const std::vector<float> input = noiseThenSilence (8820, 2 * 44100, 0.7f);
    const std::vector<float> hallOut = renderModule (hall, input);
    const std::vector<float> gatedOut = renderModule (gated, input);
    const std::size_t halfSecondLater = 8820 + 22050;
    EXPECT_LT (rmsBetween (gatedOut, halfSecondLater, halfSecondLater + 4410),
               1.0e-3 * rmsBetween (hallOut, halfSecondLater, halfSecondLater + 4410));
    EXPECT_LT (decayTime (gatedOut), 0.5 * decayTime (hallOut));
}

TEST (ReverbGate, TheInputGatePassesLoudInputAndShutsOutQuietInput)
{
    // A square wave has a steady magnitude, so the envelope settles at its amplitude: 1 opens the fully
    // closing gate (gain 1), 0.05 closes it (gain 0.05^8). The envelope starts at 1 after reset, so what
    // entered in the first fraction of a second is left to die away before measuring.
    const auto square = [] (float amplitude)
    {
        std::vector<float> v (2 * wholeBlocks (4 * 44100));
        for (std::size_t i = 0; i < v.size() / 2; ++i)
            v[2 * i] = v[2 * i + 1] = (i / 221) % 2 == 0 ? amplitude : -amplitude;
        return v;
    };
    for (const float amplitude : { 1.0f, 0.05f })
    {
        ModuleInstance gated (moduleNamed ("Reverb In Gate"));
        ModuleInstance hall (moduleNamed ("Reverb Large 2"));
        for (ModuleInstance* m : { &gated, &hall })
            m->set (0, 100);
        gated.set (8, 100);
        const std::vector<float> input = square (amplitude);
        const double ratio = rmsBetween (renderModule (gated, input), 3 * 44100, wholeBlocks (4 * 44100))
                             / rmsBetween (renderModule (hall, input), 3 * 44100, wholeBlocks (4 * 44100));
        if (amplitude == 1.0f)
            EXPECT_GT (ratio, 0.9);
        else
            EXPECT_LT (ratio, 1.0e-3);
    }
}

INSTANTIATE_TEST_SUITE_P (Reverbs, ReverbGate, ::testing::Values ("Reverb In Gate", "Reverb Out Gate"),
                          [] (const ::testing::TestParamInfo<const char*>& testCase)
                          { return std::string (testCase.param[7] == 'I' ? "In" : "Out") + "Gate"; });

TEST (ReverbSpacy, TheEarlyTapArrivesAfterThePreDelayWhileTheDirectInputEntersAtOnce)
{
    // "Early" scales only the pre-delay tap, so outputs with Early 0 and 100 part where the tap first
    // carries the impulse: half the pre-delay working value, in frames.
    for (const auto& [setting, frames] : { std::pair { 50, 2048u }, std::pair { 100, 4096u } })
    {
        std::vector<float> outputs[2];
        for (const int early : { 0, 100 })
            outputs[early / 100] = impulseResponse ("Reverb Spacy", { { 1, setting }, { 2, early } }, 8192);
        std::size_t firstDifference = 0;
        while (firstDifference < outputs[0].size() && outputs[0][firstDifference] == outputs[1][firstDifference])
            ++firstDifference;
        EXPECT_EQ (firstDifference / 2, frames) << "PreDel " << setting;
        EXPECT_NE (outputs[0][0], 0.0f) << "the direct input enters the reverb without delay";
    }
}

class ReverbTone : public ::testing::TestWithParam<const char*>
{
protected:
    // Wet level in dB of a steady sine, with a tone control at a setting.
    static double wetLevel (double hertz, int index, int setting)
    {
        ModuleInstance instance (moduleNamed (GetParam()));
        instance.set (0, 100);
        instance.set (index, setting);
        const std::vector<float> input = sineInput (wholeBlocks (44100), hertz, 0.25f);
        const std::vector<float> out = renderModule (instance, input);
        return 20.0 * std::log10 (rmsBetween (out, 22050, wholeBlocks (44100)));
    }
};

TEST_P (ReverbTone, LoCutThinsTheLowsAndHiCutDullsTheHighs)
{
    const double lowOpen = wetLevel (100.0, 6, 0);
    const double lowCut = wetLevel (100.0, 6, 100);
    const double highOpen = wetLevel (12000.0, 7, 0);
    const double highCut = wetLevel (12000.0, 7, 100);
    // The halls filter the whole diffused signal, the rooms only their first diffuser's tap (the direct path
    // of the all-passes goes round it), and the Hi Cut shelf reaches at most -6 dB: the smallest drops are
    // about 2.5 dB.
    EXPECT_LT (lowCut, lowOpen - 1.5);
    EXPECT_LT (highCut, highOpen - 1.5);
}

INSTANTIATE_TEST_SUITE_P (Reverbs, ReverbTone,
                          ::testing::Values ("Reverb Spacy", "Reverb Large", "Reverb Large 2", "Reverb In Gate",
                                             "Reverb Out Gate", "Reverb Medium", "Reverb Small"),
                          [] (const ::testing::TestParamInfo<const char*>& testCase)
                          {
                              std::string name;
                              for (const char* c = testCase.param; *c != 0; ++c)
                                  if (std::isalnum (static_cast<unsigned char> (*c)))
                                      name += *c;
                              return name;
                          });

TEST (ReverbRoom, DryWetAtZeroPassesTheInputWhileTheTailBuildsUp)
{
    ModuleInstance instance (moduleNamed ("Reverb Medium"));
    instance.set (0, 0);
    const std::vector<float> input = impulse (64 * 40, 0.8f, -0.6f);
    const std::vector<float> output = renderModule (instance, input);
    EXPECT_EQ (std::memcmp (input.data(), output.data(), input.size() * sizeof (float)), 0);

    instance.set (0, 100);
    ModuleBlock block {};
    instance.process (block.data());
    EXPECT_GT (blockPeak (block), 1.0e-4f) << "the tail built up meanwhile is heard at once";
}
} // namespace
