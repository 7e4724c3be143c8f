/*
 * Checks the Timbre effect from the outside: its texts and parameters, its profile table, and the
 * sound it makes from sines, pulses, silence and broken samples. A test usually builds settings
 * from cleanProfile, has makeTimbre configure an effect, sends interleaved stereo frames through
 * run, which overwrites them in place, and then measures the result with amplitudeAt, rms or
 * measuredGain. The expected response comes from expectedProfileGain, which rebuilds the filter
 * chain from the profile's row. An effect carries its filter and fade state from one call to the
 * next, so the order of runs and parameter changes within a test matters.
 */
#include "dsp/effects/EffectIds.h"
#include "dsp/effects/MorFXFactory.h"
#include "dsp/effects/MorFX_Timbre.h"
#include "dsp/effects/TimbreProfiles.h"
#include "dsp/common/Random.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The file's own names (the Timbre's parameter indices among them) stay in a namespace of its own, out of the way
// of the effect tests' shared helpers, which the sources compiled with this one take whole.
namespace timbre_test
{
using effect_test::display;
using effect_test::name;

namespace
{
// A plain enum, so its names convert to the int index that setParameter and Settings take. Indices
// 0, 1, 10 and 11 have no entry: the effect gives them empty names.
enum Index
{
    timbre = 2,
    depth = 3,
    distortion = 4,
    noise = 5,
    flutter = 6,
    monofy = 7,
    sizzleProfile = 8,
    sizzleVolume = 9,
};

// Counted in frames, so a buffer for one block holds 2 * blockSize samples.
constexpr int blockSize = 512;
constexpr float rates[] = { 44100.0f, 48000.0f, 96000.0f, 192000.0f };

using Settings = std::vector<std::pair<int, float>>;

// The normalised Timbre value that selects a profile.
float profileValue (int profile)
{
    // Aims at the middle of a profile's step, so rounding cannot tip it into a neighbour. Profile
    // 18 gives 18.5 / 31.9 = 0.580, and profile 31 gives 0.987, still inside the 0 to 1 range.
    return (static_cast<float> (profile) + 0.5f) / 31.9f;
}

// An effect configured as the engine does it (tempo, rate, then parameters 0 to 11); a new effect starts at
// its configured profile, with no fade and its ramps at their targets.
std::unique_ptr<MorFX> makeTimbre (float rate, const Settings& settings)
{
    // The factory hands back a raw pointer, which the unique_ptr owns from here on. A null name
    // buffer asks for an effect rather than for its name.
    std::unique_ptr<MorFX> fx (createMorFX (EffectId::timbre, nullptr, 0));
    std::vector<effect_test::Setting> engineSettings;
    for (const auto& [index, value] : settings)
        engineSettings.push_back ({ index, value });
    effect_test::configure (*fx, rate, engineSettings);
    return fx;
}

// Clean settings: every colouring stage off, the given profile at full depth.
Settings cleanProfile (int profile, float depthValue = 1.0f)
{
    // Tests append a second entry for an index already listed here, such as a new noise level, and
    // count on the later entry winning. Put additions after these entries, not before them.
    return { { timbre, profileValue (profile) },
             { depth, depthValue },
             { distortion, 0.0f },
             { noise, 0.0f },
             { flutter, 0.0f },
             { monofy, 0.0f } };
}

// Plays the frames through the effect in place, block by block; the last block is shorter when the
// count does not divide evenly. 8192 frames in blocks of 300 make 27 full blocks and one of 92.
// Keep a copy of the input first if the test compares against it.
void run (MorFX& fx, std::vector<float>& frames, int block = blockSize)
{
    const int total = static_cast<int> (frames.size() / 2);
    for (int start = 0; start < total; start += block)
    {
        // The flag goes in as well as out, so it is set afresh for each block: false tells the
        // effect that the block holds sound, even where its samples are zero.
        bool silent = false;
        fx.process (frames.data() + 2 * start, std::min (block, total - start), 0.0, &silent);
    }
}

// The phase starts at 0 on each call. Two sines played one after the other therefore join without
// a jump only if the first one ends on a whole cycle.
std::vector<float> sine (double frequency, double rate, int count, float leftLevel, float rightLevel)
{
    std::vector<float> frames (2 * static_cast<std::size_t> (count));
    for (int i = 0; i < count; ++i)
    {
        // The phase is worked out in double from the frame number rather than summed up, so it
        // does not drift over long signals.
        const auto s = static_cast<float> (std::sin (2.0 * M_PI * frequency * i / rate));
        frames[2 * i] = leftLevel * s;
        frames[2 * i + 1] = rightLevel * s;
    }
    return frames;
}

// Amplitude of the component at `frequency` in frames [from, to) of a channel.
double amplitudeAt (const std::vector<float>& frames, int channel, double frequency, double rate, int from, int to)
{
    // Correlates the channel with a rotating phasor at the one frequency. A sine of amplitude A
    // sums to A / 2 per frame, hence the factor 2 over the frame count. Taking the absolute value
    // drops the phase, so filter delay does not matter. The reading is exact when the window holds
    // whole cycles; otherwise it is slightly off. The window must not be empty.
    std::complex<double> sum;
    for (int i = from; i < to; ++i)
        sum += static_cast<double> (frames[2 * i + channel]) * std::polar (1.0, -2.0 * M_PI * frequency * i / rate);
    return 2.0 * std::abs (sum) / (to - from);
}

// Averages over both channels together, hence the 2 in the divisor. Equal sines of amplitude A on
// both sides give A / sqrt (2).
double rms (const std::vector<float>& frames, int from, int to)
{
    double sum = 0.0;
    for (int i = 2 * from; i < 2 * to; ++i)
        sum += static_cast<double> (frames[i]) * frames[i];
    return std::sqrt (sum / (2.0 * (to - from)));
}

bool allFinite (const std::vector<float>& frames)
{
    return std::all_of (frames.begin(), frames.end(), [] (float x) { return std::isfinite (x); });
}

// Evaluates the biquad's transfer function on the unit circle, where z1 stands for one sample of
// delay and z2 for two. The leading denominator coefficient is taken as 1, and a1 and a2 enter
// with a plus sign.
double magnitude (const GlidingBiquad::Coefficients& c, double frequency, double rate)
{
    const auto z1 = std::polar (1.0, -2.0 * M_PI * frequency / rate);
    const auto z2 = z1 * z1;
    // std::complex<double> does not multiply with a float, so the coefficients are widened first.
    const auto d = [] (float x) { return static_cast<double> (x); };
    return std::abs ((d (c.b0) + d (c.b1) * z1 + d (c.b2) * z2) / (1.0 + d (c.a1) * z1 + d (c.a2) * z2));
}

// The gain a profile row promises at a frequency: its stages in series, scaled by the depth law
// 1 - (1 - depth)^2, times the output gain.
double expectedProfileGain (int profile, float depthValue, double frequency, float rate)
{
    // Stages in series multiply, so the gain starts at the output gain and collects one factor for
    // each active stage. The depth scales decibels and corner frequencies, not the finished gain:
    // depth 0.5 gives d = 0.75, and an output gain of 8 dB would count as 6 dB.
    const auto& p = timbreProfile (profile);
    const float d = 1.0f - (1.0f - depthValue) * (1.0f - depthValue);
    double gain = std::pow (10.0, d * p.outputGainDb / 20.0);
    const auto stage = [&] (float f, float g, float q, int type)
    { gain *= magnitude (biquadCoefficients (f, g, q, 1.0f, rate, type), frequency, rate); };
    const auto band = [&] (const TimbreBand& b, int type)
    {
        // A band at 0 dB is flat and drops out. Otherwise the depth scales the decibels before
        // they become a factor: 6 dB at d = 0.75 is 4.5 dB, or about 1.68.
        if (b.gainDb != 0.0f)
            stage (b.frequency, std::pow (10.0f, d * b.gainDb / 20.0f), b.q, type);
    };
    // A corner of 1 in the table marks an open high-pass, which adds no stage. Depth slides a real
    // corner up from 10 Hz: 1500 Hz at d = 0.75 becomes 1490 * 0.75 + 10 = 1127.5 Hz.
    for (const float hp : { p.highPass1, p.highPass2 })
        if (hp > 1.0f)
            stage ((hp - 10.0f) * d + 10.0f, 1.0f, 1.0f, GlidingBiquad::highPass);
    // The low-pass mirrors this from above, with 20000 as its open mark. 2270 Hz at d = 0.75
    // becomes 20000 - 17730 * 0.75 = 6702.5 Hz.
    for (const float lp : { p.lowPass1, p.lowPass2 })
        if (lp < 20000.0f)
            stage (20000.0f - (20000.0f - lp) * d, 1.0f, 1.0f, GlidingBiquad::lowPass);
    // The outer two bands can turn into shelves, the first a low shelf and the fourth a high one;
    // the middle two are peaks in every row.
    band (p.band1, p.band1Shelf ? GlidingBiquad::lowShelf : GlidingBiquad::peaking);
    band (p.band2, GlidingBiquad::peaking);
    band (p.band3, GlidingBiquad::peaking);
    band (p.band4, p.band4Shelf ? GlidingBiquad::highShelf : GlidingBiquad::peaking);
    return gain;
}

// Steady-state gain of the left channel at a frequency.
double measuredGain (MorFX& fx, double frequency, float rate)
{
    // The first 0.2 s let the filters' start-up transient die away and stay out of the
    // measurement. The 0.3 s window then holds whole cycles of the frequencies the tests use, 300
    // of them at 1 kHz.
    const int settle = static_cast<int> (0.2f * rate);
    const int window = static_cast<int> (0.3f * rate);
    auto frames = sine (frequency, rate, settle + window, 0.25f, 0.25f);
    run (fx, frames);
    return amplitudeAt (frames, 0, frequency, rate, settle, settle + window) / 0.25;
}

// Turns a linear gain into decibels: 0.5 gives about -6.02. A gain of 0 gives minus infinity,
// which still meets an upper limit such as -50 dB.
double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

} // namespace

// The factory works in two ways: with a name buffer it writes the name and returns null, and
// without one it makes the effect and gives it the tag.
TEST (Timbre, FactoryRowMakesTheEffectAndNamesIt)
{
    char nameOut[MorFX::textCapacity] = "";
    EXPECT_EQ (createMorFX (EffectId::timbre, nameOut, 7), nullptr);
    EXPECT_STREQ (nameOut, "Timbre");

    std::unique_ptr<MorFX> fx (createMorFX (EffectId::timbre, nullptr, 7));
    // An assertion rather than an expectation, because the lines after it dereference the pointer.
    ASSERT_NE (dynamic_cast<MorFX_Timbre*> (fx.get()), nullptr);
    EXPECT_EQ (fx->getTag(), 7);
    EXPECT_EQ (name (*fx, -1), "Timbre");

    // The eight entries not written out are zero by the rules of aggregate initialisation, so the
    // test also requires parameters 4 to 11 to start at 0.
    const float defaults[MorFX::numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f };
    for (int i = 0; i < MorFX::numParameters; ++i)
        EXPECT_EQ (fx->getParameter (i), defaults[i]) << i;
    // A value of -1 asks for the text of the stored value. The default 0.5 lands at 0.5 * 31.9 =
    // 15.95, inside the step of profile 15.
    EXPECT_EQ (display (*fx, timbre, -1.0f), "Low & Soft");
}

TEST (Timbre, ParameterNamesStepsAndUse)
{
    std::unique_ptr<MorFX> fx (createMorFX (EffectId::timbre, nullptr, 0));
    const char* names[] = { "",
                            "",
                            "Timbre",
                            "Timbre Depth",
                            "Vinyl Distortion",
                            "Vinyl Noise",
                            "Flutter",
                            "Monofy",
                            "Sizzle Profile",
                            "Sizzle Volume",
                            "",
                            "" };
    for (int i = 0; i < MorFX::numParameters; ++i)
    {
        EXPECT_EQ (name (*fx, i), names[i]) << i;
        // Being used and having a name are separate things: indices 0 and 1 count as used though
        // their names are empty, while the two sizzle parameters have names but count as unused.
        EXPECT_EQ (fx->isParameterUsed (i), i <= monofy) << i;
        EXPECT_EQ (fx->getNumSteps (i), i == timbre ? 32 : (i == sizzleProfile ? 4 : 127)) << i;
        EXPECT_EQ (fx->isSwitch (i), i == 1) << i;
    }
    // An index below the range is answered with false.
    EXPECT_FALSE (fx->isParameterUsed (-1));
}

TEST (Timbre, DisplayTexts)
{
    std::unique_ptr<MorFX> fx (createMorFX (EffectId::timbre, nullptr, 0));
    struct Case
    {
        int index;
        float value;
        const char* text;
    };
    // Values outside 0 to 1 and NaN must give "--" for the sizzle profile rather than a letter
    // from beyond the list. Note that -0.5 is such a value, while -1 means the stored setting, as
    // checked at the end of this test.
    const Case cases[] = {
        { timbre, 0.0f, "Neutral" },
        { timbre, 0.5f, "Low & Soft" },
        { timbre, 1.0f, "Studio Tiny" },
        { timbre, profileValue (18), "Phone Handset" },
        { timbre, profileValue (5), "Dance Mix" },
        { depth, 0.25f, "25 %" },
        { distortion, 1.0f, "100 %" },
        { noise, 0.0f, "0 %" },
        { flutter, 0.333f, "33 %" },
        { monofy, 0.5f, "50 %" },
        { sizzleVolume, 0.7f, "70 %" },
        { sizzleProfile, 0.0f, "A" },
        { sizzleProfile, 0.3f, "B" },
        { sizzleProfile, 0.6f, "C" },
        { sizzleProfile, 1.0f, "D" },
        { sizzleProfile, 1.1f, "--" },
        { sizzleProfile, -0.5f, "--" },
        { sizzleProfile, NAN, "--" },
        { 0, 0.7f, "" },
        { 1, 1.0f, "" },
        { 10, 0.5f, "" },
        { 11, 0.5f, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (display (*fx, c.index, c.value), c.text) << c.index << " at " << c.value;

    // Ties profileValue to the effect's own choice of step for the whole table. If the two ever
    // disagreed, the sound tests below would measure the wrong profile.
    for (int p = 0; p < numTimbreProfiles; ++p)
        EXPECT_EQ (display (*fx, timbre, profileValue (p)), timbreProfile (p).name) << p;

    // With -1 the text must follow what setParameter stored, so both values differ from their
    // defaults of 0.5 and 0.
    fx->setParameter (depth, 0.4f);
    fx->setParameter (sizzleProfile, 0.9f);
    EXPECT_EQ (display (*fx, depth, -1.0f), "40 %");
    EXPECT_EQ (display (*fx, sizzleProfile, -1.0f), "D");
}

TEST (Timbre, ParsingTexts)
{
    std::unique_ptr<MorFX> fx (createMorFX (EffectId::timbre, nullptr, 0));
    struct Case
    {
        int index;
        const char* text;
        float value;
    };
    // Numbers are read as percent and clamped: "250" gives 1 and "-5" gives 0. Text without a
    // number and a null pointer both give 0, and index 1 also understands ON and OFF.
    const Case cases[] = {
        { depth, "40", 0.4f },  { distortion, "100 %", 1.0f },    { noise, "abc", 0.0f },   { flutter, "250", 1.0f },
        { monofy, "-5", 0.0f }, { sizzleVolume, "12.5", 0.125f }, { 0, "30", 0.3f },        { 1, "OFF", 0.0f },
        { 1, "ON", 1.0f },      { sizzleProfile, "50", 0.5f },    { depth, nullptr, 0.0f },
    };
    // The message picks its text by hand because streaming a null char pointer is undefined
    // behaviour, and one case is null on purpose.
    for (const auto& c : cases)
        EXPECT_NEAR (fx->parseParameterText (c.index, c.text), c.value, 1e-6f)
            << c.index << " '" << (c.text != nullptr ? c.text : "null") << "'";

    // A profile reads by its name, in any letter case; a number names none and keeps the profile set.
    for (int p : { 0, 1, numTimbreProfiles - 1 })
    {
        // The lookup goes through display, since any value within the profile's step is a right
        // answer. The effect is still at its default, profile 15, which is not among the three, so
        // a failed lookup that kept the current profile would show.
        std::string typed = timbreProfile (p).name;
        std::transform (typed.begin(), typed.end(), typed.begin(), [] (unsigned char c) { return std::tolower (c); });
        EXPECT_EQ (display (*fx, timbre, fx->parseParameterText (timbre, typed.c_str())), timbreProfile (p).name);
    }
    EXPECT_EQ (fx->parseParameterText (timbre, "-3"), fx->getParameter (timbre));
}

TEST (Timbre, ProfileTableRows)
{
    // Mirrors one table row in signal order: high-passes, low-passes, the four bands with their
    // shelf flags, the colour corner and the output gain in dB. A change to one of these rows in
    // the profile table has to be made here too.
    struct Row
    {
        int index;
        const char* name;
        float hp1, hp2, lp1, lp2;
        bool shelf1;
        TimbreBand b1, b2, b3;
        bool shelf4;
        TimbreBand b4;
        float colour, out;
    };
    const Row rows[] = {
        { 0, "Neutral", 1, 1, 20000, 20000, false, { 100, 0, 0.7f }, { 2000, 0, 2 }, { 200, 0, 1 }, false, { 2000, 0, 1 }, 6000, 0 },
        { 5,
          "Dance Mix",
          90,
          200,
          14000,
          14000,
          true,
          { 100, 0, 0.7f },
          { 2000, 0, 2 },
          { 8500, 6, 1 },
          true,
          { 8500, 7, 0.9f },
          5000,
          -2 },
        { 10,
          "Gramophone 1",
          370,
          370,
          4100,
          4100,
          false,
          { 415, 6.7f, 6.91f },
          { 860, -11, 1.2f },
          { 5200, -12.1f, 7.4f },
          false,
          { 6500, 7.6f, 7.7f },
          6000,
          6.8f },
        { 18,
          "Phone Handset",
          1500,
          1,
          2270,
          2270,
          false,
          { 100, 0, 0.7f },
          { 800, 5, 7.9f },
          { 100, 0, 1 },
          false,
          { 2000, 0, 1 },
          6000,
          8.4f },
        { 31,
          "Studio Tiny",
          480,
          1,
          14700,
          20000,
          false,
          { 535, -6.5f, 2.59f },
          { 880, 6.5f, 7.9f },
          { 940, -8.6f, 0.4f },
          false,
          { 8840, 4, 7.7f },
          6000,
          9 },
    };
    // Exact float comparison works here because both sides are written constants and nothing is
    // computed.
    const auto sameBand = [] (const TimbreBand& a, const TimbreBand& b)
    { return a.frequency == b.frequency && a.gainDb == b.gainDb && a.q == b.q; };
    for (const auto& r : rows)
    {
        const auto& p = timbreProfile (r.index);
        EXPECT_STREQ (p.name, r.name);
        EXPECT_EQ (p.highPass1, r.hp1) << r.name;
        EXPECT_EQ (p.highPass2, r.hp2) << r.name;
        EXPECT_EQ (p.lowPass1, r.lp1) << r.name;
        EXPECT_EQ (p.lowPass2, r.lp2) << r.name;
        EXPECT_EQ (p.band1Shelf, r.shelf1) << r.name;
        EXPECT_EQ (p.band4Shelf, r.shelf4) << r.name;
        EXPECT_TRUE (sameBand (p.band1, r.b1) && sameBand (p.band2, r.b2) && sameBand (p.band3, r.b3)
                     && sameBand (p.band4, r.b4))
            << r.name;
        EXPECT_EQ (p.colourLowPass, r.colour) << r.name;
        EXPECT_EQ (p.outputGainDb, r.out) << r.name;
    }
    // An index outside the table is clamped to the nearest end, so it yields the first or the last
    // row.
    EXPECT_STREQ (timbreProfile (-4).name, "Neutral");
    EXPECT_STREQ (timbreProfile (99).name, "Studio Tiny");
}

TEST (Timbre, NeutralPassesAudioUnchanged)
{
    for (const float rate : rates)
        for (const float depthValue : { 0.0f, 1.0f })
        {
            // The sizzle controls are stored and shown only.
            auto settings = cleanProfile (0, depthValue);
            // Both are set to their maximum so that any influence on the sound would show as a
            // difference from the input.
            settings.push_back ({ sizzleProfile, 1.0f });
            settings.push_back ({ sizzleVolume, 1.0f });
            auto fx = makeTimbre (rate, settings);
            auto frames = sine (997.0, rate, 8192, 0.5f, -0.3f);
            auto input = frames;
            // Blocks of 300 frames do not divide 8192, so the effect also meets a short last
            // block.
            run (*fx, frames, 300);
            // Even positions are the left channel, which is expected to sit 1e-8 higher; the
            // tolerance of 1e-6 is a hundred times wider than that.
            for (std::size_t i = 0; i < frames.size(); ++i)
                ASSERT_NEAR (frames[i], input[i] + (i % 2 == 0 ? 1e-8f : 0.0f), 1e-6f)
                    << rate << " Hz, depth " << depthValue << ", sample " << i;
        }
}

TEST (Timbre, ProfileResponseFollowsItsRow)
{
    struct Case
    {
        int profile;
        float depth;
        double frequency;
        float rate;
    };
    // The cases mix partial depths with several rates, so the depth law is tested as well as the
    // rows. Profile 18 at 1800 Hz sits between its 1500 Hz high-pass and its 2270 Hz low-pass,
    // where both corners shape the result.
    const Case cases[] = {
        { 10, 1.0f, 1000, 44100 }, { 10, 0.5f, 1000, 44100 }, { 11, 1.0f, 2000, 48000 },  { 18, 1.0f, 1800, 44100 },
        { 5, 1.0f, 10000, 44100 }, { 5, 1.0f, 300, 96000 },   { 9, 1.0f, 400, 44100 },    { 15, 1.0f, 400, 192000 },
        { 27, 0.3f, 4000, 96000 }, { 21, 0.8f, 2500, 44100 }, { 13, 1.0f, 11500, 48000 },
    };
    for (const auto& c : cases)
    {
        auto fx = makeTimbre (c.rate, cleanProfile (c.profile, c.depth));
        // The expectation uses biquadCoefficients from the effect's headers, so this comparison is
        // about which stages run, at which settings and in what strength, rather than about the
        // filter formulas.
        const double expected = expectedProfileGain (c.profile, c.depth, c.frequency, c.rate);
        EXPECT_NEAR (decibels (measuredGain (*fx, c.frequency, c.rate)), decibels (expected), 0.2)
            << timbreProfile (c.profile).name << " depth " << c.depth << " at " << c.frequency << " Hz";
    }

    // Plain features of two rows, independent of the design formulas.
    auto lowAndSoft = makeTimbre (44100, cleanProfile (15));
    EXPECT_LT (decibels (measuredGain (*lowAndSoft, 5000, 44100)), -50.0);
    auto phone = makeTimbre (44100, cleanProfile (18));
    // 100 Hz lies a factor of 15 below the 1500 Hz corner. A second-order high-pass takes off
    // about 47 dB there, which leaves ample room under the limit even after the row's 8.4 dB of
    // output gain.
    EXPECT_LT (decibels (measuredGain (*phone, 100, 44100)), -30.0);
}

// Flat at the usual rate and at the highest a host runs, where the open high-pass's 10 Hz lies so far below the
// rate that a design taken at its word runs away.
TEST (Timbre, DepthZeroMakesEveryProfileFlat)
{
    for (const float rate : { 48000.0f, 384000.0f })
        for (int p = 0; p < numTimbreProfiles; ++p)
        {
            auto fx = makeTimbre (rate, cleanProfile (p, 0.0f));
            EXPECT_NEAR (decibels (measuredGain (*fx, 1000, rate)), 0.0, 0.1) << timbreProfile (p).name << " at " << rate;
            // The gain at 1 kHz alone would miss a slow build-up at other frequencies, so the
            // plain peak is checked too. measuredGain has just played 0.5 s, which is 500 whole
            // cycles, so this sine carries on without a jump and 0.25 should stay below 0.3.
            auto frames = sine (1000.0, rate, static_cast<int> (0.5f * rate), 0.25f, 0.25f);
            run (*fx, frames);
            float peak = 0.0f;
            for (const float x : frames)
                peak = std::max (peak, std::fabs (x));
            EXPECT_LT (peak, 0.3f) << timbreProfile (p).name << " at " << rate;
        }
}

TEST (Timbre, ProfileChangeFadesThroughTheDrySignal)
{
    constexpr float rate = 44100;
    auto fx = makeTimbre (rate, cleanProfile (0));
    auto warmUp = sine (3000.0, rate, 64, 0.5f, 0.5f); // playing already: the change below is a change
    // Handed in as false, so that the effect takes the warm-up block as sound.
    bool playing = false;
    fx->process (warmUp.data(), 64, 0.0, &playing);
    fx->setParameter (timbre, profileValue (15)); // "Low & Soft" removes 3 kHz almost entirely

    constexpr int total = 8000;
    auto frames = sine (3000.0, rate, total, 0.5f, 0.5f);
    const auto input = frames;
    // Level relative to the input's amplitude of 0.5. Profile 15 removes almost all of 3 kHz, so
    // while it is active this reads directly as the share of dry signal in the mix.
    const auto level = [&] (int from, int to) { return amplitudeAt (frames, 0, 3000.0, rate, from, to) / 0.5; };

    const int block = 256;
    for (int start = 0; start < total; start += block)
    {
        // Frame 1280 falls in the dry stretch between frames 1000 and 1441, when the first change
        // is already under way.
        if (start == 5 * block) // after the switch: the new choice waits for the next fade
            fx->setParameter (timbre, profileValue (0));
        bool silent = false;
        fx->process (frames.data() + 2 * start, std::min (block, total - start), 0.0, &silent);
    }

    // 1000 frames out, all dry for 10 ms while the new filters settle, 1000 frames back.
    constexpr int hold = 441;
    // The range reaches slightly into both ramps. At frame 985 about 1.5 % of the dry signal is
    // missing, at most 0.0075 for an amplitude of 0.5, which stays within the tolerance.
    for (int i = 985; i < 1010 + hold; ++i) // the peak of the fade is all dry
        EXPECT_NEAR (frames[2 * i], input[2 * i], 0.02f) << i;
    // The way back starts at 1441, so the window from 1841 to 2041 is centred on frame 1941, 500
    // of the 1000 frames in.
    EXPECT_NEAR (level (1400 + hold, 1600 + hold), 0.5, 0.1); // halfway back from the peak
    EXPECT_LT (level (1900 + hold, 2040 + hold), 0.1); // the new profile sounds after the fade
    // The first fade ends near frame 2441, and the second one begins there. By frame 2641 it has
    // run for 200 of its 1000 frames, so the dry share has reached 0.2 at most.
    EXPECT_LT (level (2070 + hold, 2200 + hold), 0.2); // the later change starts its own fade
    // The second fade takes the same 2441 frames and is over near frame 4882, well before this
    // window.
    EXPECT_NEAR (level (6000, total), 1.0, 0.01); // and ends on the neutral profile
}

TEST (Timbre, MonofyNarrowsTheStereoImage)
{
    for (const float amount : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        auto settings = cleanProfile (0);
        settings.push_back ({ monofy, amount });
        auto fx = makeTimbre (44100, settings);
        // With the right channel empty, the side and the mid signal both start at amplitude 0.5.
        // Narrowing must shrink the side alone: an amount of 0.25 leaves 0.375 of side and all of
        // the mid.
        auto frames = sine (440.0, 44100, 4096, 0.5f, 0.0f);
        run (*fx, frames);

        std::vector<float> side (frames.size()), mid (frames.size());
        // Only the even positions are filled, because amplitudeAt reads channel 0 of an
        // interleaved buffer.
        for (std::size_t i = 0; i < frames.size(); i += 2)
        {
            side[i] = frames[i] - frames[i + 1];
            mid[i] = frames[i] + frames[i + 1];
        }
        EXPECT_NEAR (amplitudeAt (side, 0, 440, 44100, 0, 4096), 0.5 * (1.0 - amount), 2e-3) << amount;
        EXPECT_NEAR (amplitudeAt (mid, 0, 440, 44100, 0, 4096), 0.5, 2e-3) << amount;
        if (amount == 1.0f)
        {
            // At the full amount the two channels must be equal bit for bit, not just close.
            for (std::size_t i = 0; i < frames.size(); i += 2)
                ASSERT_EQ (frames[i], frames[i + 1]) << i;
        }
    }
}

TEST (Timbre, VinylNoiseFollowsItsLevelAndDiesAwayInQuiet)
{
    constexpr float rate = 44100;
    const int active = static_cast<int> (2.0f * rate);
    const int quiet = static_cast<int> (2.5f * rate);

    // A steady signal (not quiet) keeps the crackle going; the same random sequence for every level makes
    // the noise scale with the level alone.
    const auto noiseOf = [&] (float amount, double& activeRms, double& endRms)
    {
        // Seeding again on each call, before the effect is made, is what gives the levels the same
        // random sequence; without it their ratios would vary by chance.
        seedRandom (4242);
        auto settings = cleanProfile (0);
        settings.push_back ({ noise, amount });
        auto fx = makeTimbre (rate, settings);
        std::vector<float> frames (2 * static_cast<std::size_t> (active + quiet), 0.0f);
        // A constant 0.05 counts as signal, and the Neutral profile passes it unchanged, so
        // subtracting the input afterwards leaves the noise alone.
        std::fill (frames.begin(), frames.begin() + 2 * active, 0.05f);
        const auto input = frames;
        run (*fx, frames);
        // An ASSERT macro needs a function that returns void, which is why the lambda hands its
        // two results back by reference.
        ASSERT_TRUE (allFinite (frames));
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] -= input[i];
        activeRms = rms (frames, 0, active);
        // Measures the last 0.2 s, which begins 2.3 s after the signal has stopped.
        endRms = rms (frames, active + quiet - static_cast<int> (0.2f * rate), active + quiet);
    };

    // The noise level law: 0.4 v^2 below the middle, 0.4 (10 (v - 0.5)^2 + 0.25) above it.
    const auto level = [] (double v) { return 0.4 * (v < 0.5 ? v * v : 10.0 * (v - 0.5) * (v - 0.5) + 0.25); };
    // Noise per unit of level, taken from the previous amount; 0 means there is none yet. The law
    // gives 0.036 at 0.3, 0.14 at 0.6 and 1.1 at 1.0, and the measured noise divided by these must
    // agree within 10 % from one amount to the next.
    double perLevel = 0.0;
    for (const float amount : { 0.0f, 0.3f, 0.6f, 1.0f })
    {
        double activeRms = 0.0, endRms = 0.0;
        noiseOf (amount, activeRms, endRms);
        if (amount == 0.0f)
        {
            EXPECT_LT (activeRms, 1e-6);
            continue;
        }
        EXPECT_GT (activeRms, 1e-4) << amount;
        EXPECT_LT (endRms, 1e-3 * activeRms) << amount;
        if (perLevel > 0.0)
        {
            EXPECT_NEAR (activeRms / level (amount), perLevel, 0.1 * perLevel) << amount;
        }
        perLevel = activeRms / level (amount);
    }
}

// An effect is made and given its rate off the audio side, where another source than the playing instance's is in
// force: whatever that source holds, every random number the effect's noise uses comes from the source in force
// while its blocks run, so the same source there gives the same noise, to the sample.
TEST (Timbre, NoiseDrawsOnlyFromTheSourceInForceWhileItPlays)
{
    constexpr float rate = 48000;
    const auto render = [&] (std::uint32_t sourceWhileMade)
    {
        // Both sources are declared before the scopes that put them in force, so they outlive
        // them.
        RandomSource made, playing;
        made.seed (sourceWhileMade);
        playing.seed (0x5eed);
        auto settings = cleanProfile (0);
        settings.insert (settings.end(), { { distortion, 0.35f }, { noise, 0.3f }, { flutter, 0.8f } });
        std::unique_ptr<MorFX> fx;
        {
            // The scope holds until its brace closes, so making and configuring the effect happen
            // under this source and playing does not. The effect is declared outside so that it
            // survives the block.
            RandomSourceScope whileMade (made);
            fx = makeTimbre (rate, settings);
        }
        RandomSourceScope whilePlaying (playing);
        auto frames = sine (440.0, rate, static_cast<int> (rate), 0.3f, 0.3f);
        run (*fx, frames);
        return frames;
    };
    // The two renders differ in nothing but the seed in force while the effect is made; the
    // playing source has the same seed in both.
    const auto first = render (1), second = render (977);
    ASSERT_EQ (first.size(), second.size());
    std::size_t differs = 0;
    // Finds the first sample that differs, compared exactly. The index counts interleaved samples,
    // so half of it is the frame.
    while (differs < first.size() && first[differs] == second[differs])
        ++differs;
    EXPECT_EQ (differs, first.size())
        << "the noise depends on the source in force when the effect was made, from frame " << differs / 2;
}

TEST (Timbre, VinylDistortionAddsEvenHarmonics)
{
    constexpr float rate = 48000;
    double ratios[3] = {};
    const float amounts[3] = { 0.0f, 0.5f, 1.0f };
    for (int k = 0; k < 3; ++k)
    {
        auto settings = cleanProfile (0);
        settings.push_back ({ distortion, amounts[k] });
        auto fx = makeTimbre (rate, settings);
        auto frames = sine (1000.0, rate, 24000, 0.5f, 0.5f);
        run (*fx, frames);
        // The second harmonic relative to the fundamental. The window skips the first 0.1 s and
        // holds 400 whole cycles of the tone, so the strong fundamental does not leak into the
        // reading at 2 kHz.
        ratios[k] = amplitudeAt (frames, 0, 2000, rate, 4800, 24000) / amplitudeAt (frames, 0, 1000, rate, 4800, 24000);
    }
    EXPECT_LT (ratios[0], 1e-3);
    EXPECT_GT (ratios[1], 0.1);
    // The drive law (0.4 v)^2 * 16 makes full drive four times half drive.
    EXPECT_NEAR (ratios[2] / ratios[1], 4.0, 0.4);
}

// At rates whose band edge lies below the clicks' 14 kHz, the vinyl stage plays on as at the usual rates: its
// distortion and crackle add what they add at 48 kHz, give or take, and never run away (a runaway hits the
// sample guard and the effect falls silent).
TEST (Timbre, VinylStageStaysInBoundsAtLowRates)
{
    // Returns the peak and the level over the second half, both in dB. The lambda returns a value,
    // so it has to use EXPECT where an ASSERT would not compile.
    const auto levels = [] (float rate)
    {
        auto settings = cleanProfile (0);
        settings.push_back ({ distortion, 1.0f });
        settings.push_back ({ noise, 1.0f });
        auto fx = makeTimbre (rate, settings);
        const int count = static_cast<int> (2.0f * rate);
        auto frames = sine (220.0, rate, count, 0.25f, 0.25f);
        run (*fx, frames);
        EXPECT_TRUE (allFinite (frames)) << rate;
        float peak = 0.0f;
        for (const float x : frames)
            peak = std::max (peak, std::fabs (x));
        return std::pair { decibels (peak), decibels (rms (frames, count / 2, count)) };
    };
    const auto [usualPeak, usualLevel] = levels (48000.0f);
    for (const float rate : { 8000.0f, 11025.0f, 16000.0f, 17500.0f, 22050.0f })
    {
        const auto [peak, level] = levels (rate);
        EXPECT_LT (peak, usualPeak + 6.0) << rate;
        // The lower side of this tolerance matters as much as the upper one: an effect that has
        // fallen silent would meet the peak limit above.
        EXPECT_NEAR (level, usualLevel, 3.0) << rate;
    }
}

// The rectified distortion adds harmonics, not an offset: with the Neutral profile (which passes DC) a held tone
// keeps its mean at 0 at any setting; switching the distortion off leaves the dry tone, without a step beyond the
// tone's own; and once the music stops, what the offset's blocker gives back dies away within the tail told.
TEST (Timbre, VinylDistortionAddsNoOffset)
{
    constexpr float rate = 48000.0f;
    const int second = static_cast<int> (rate);
    for (const float amount : { 0.3f, 1.0f })
    {
        SCOPED_TRACE (amount);
        auto settings = cleanProfile (0);
        settings.push_back ({ distortion, amount });
        auto fx = makeTimbre (rate, settings);
        const auto dry = sine (220.0, rate, 3 * second, 0.25f, 0.25f);
        std::vector<float> frames (dry.begin(), dry.begin() + 2 * second);
        run (*fx, frames);
        // The half second holds 110 whole cycles of 220 Hz, so the tone and its harmonics average
        // to 0 and what remains is the offset.
        double mean = 0.0;
        for (int i = second / 2; i < second; ++i)
            mean += frames[2 * (std::size_t) i];
        EXPECT_LT (std::fabs (mean / (second / 2)), 1.0e-3);

        // Off at one second: the steady tone's largest step bounds the switch's.
        fx->setParameter (distortion, 0.0f);
        // The second of dry tone already played holds 220 whole cycles, and this piece continues
        // from there, so the input itself has no break at the switch.
        std::vector<float> rest (dry.begin() + 2 * second, dry.end());
        run (*fx, rest);
        // The largest step between neighbouring samples measures a click. The reference comes from
        // the distorted tone after it has settled, and the switch may exceed it by 5 %.
        float steadyStep = 0.0f, switchStep = 0.0f;
        for (int i = second / 2 + 1; i < second; ++i)
            steadyStep = std::max (steadyStep,
                                   std::fabs (frames[2 * (std::size_t) i] - frames[2 * (std::size_t) (i - 1)]));
        for (int i = 1; i < second / 10; ++i)
            switchStep = std::max (switchStep, std::fabs (rest[2 * (std::size_t) i] - rest[2 * (std::size_t) (i - 1)]));
        EXPECT_LE (switchStep, steadyStep * 1.05f);
        // Compares with the dry tone from one second after the switch onwards; the offset by
        // second lines the rest up with its place in the full signal. This check reads the right
        // channel, while the ones above read the left.
        float largestLeft = 0.0f;
        for (int i = second; i < 2 * second; ++i)
            largestLeft = std::max (largestLeft,
                                    std::fabs (rest[2 * (std::size_t) i + 1] - dry[2 * (std::size_t) (i + second) + 1]));
        EXPECT_LT (largestLeft, 1.0e-6f) << "the dry tone a second after the switch";
    }

    // Full scale with the full setting, then silence: below each floor within the told tail.
    auto settings = cleanProfile (0);
    settings.push_back ({ distortion, 1.0f });
    for (const double floorDb : { -60.0, -100.0 })
    {
        auto fx = makeTimbre (rate, settings);
        auto frames = sine (220.0, rate, 3 * second, 1.0f, 1.0f);
        std::fill (frames.begin() + 2 * second, frames.end(), 0.0f);
        run (*fx, frames);
        const float floor = static_cast<float> (std::pow (10.0, floorDb / 20.0));
        // Starts at the end of the tone, so a signal that stays under the floor counts as a tail
        // of 0 s. The floors are 0.001 for -60 dB and 0.00001 for -100 dB.
        int last = second;
        for (int i = second; i < 3 * second; ++i)
            if (std::fabs (frames[2 * (std::size_t) i + 1]) > floor)
                last = i;
        // The told tail is an upper limit: it may be longer than what is heard, but not shorter.
        EXPECT_LE ((last - second) / rate, fx->tailSeconds (120.0, floorDb)) << floorDb << " dB";
    }
}

TEST (Timbre, FlutterWobblesTheDelayUpToAFixedTime)
{
    for (const float rate : rates)
        for (const float amount : { 0.0f, 1.0f })
        {
            auto settings = cleanProfile (0);
            settings.push_back ({ flutter, amount });
            auto fx = makeTimbre (rate, settings);

            // Pulses come every 6.7 ms, several times the longest delay of about 1.1 ms, so a
            // delayed pulse lands within its own stretch and can be matched to its source.
            const int spacing = static_cast<int> (rate / 150.0f);
            const int count = static_cast<int> (rate);
            std::vector<float> frames (2 * static_cast<std::size_t> (count), 0.0f);
            for (int i = 0; i < count; i += spacing)
                frames[2 * i] = frames[2 * i + 1] = 1.0f;
            run (*fx, frames);

            std::set<int> delays;
            for (int start = 0; start + spacing <= count; start += spacing)
            {
                int peak = start;
                for (int i = start; i < start + spacing; ++i)
                    if (std::fabs (frames[2 * i]) > std::fabs (frames[2 * peak]))
                        peak = i;
                // The distance from a pulse to the loudest sample after it is the delay in frames.
                // The set keeps one entry per distinct delay, in rising order, so its last element
                // is the longest.
                delays.insert (peak - start);
            }
            const double longest = 1000.0 * *delays.rbegin() / rate;
            if (amount == 0.0f)
            {
                EXPECT_EQ (delays, std::set<int> { 0 }) << rate;
            }
            else
            {
                // Several distinct delays show that the delay moves; the longest one alone could
                // also come from a fixed delay.
                EXPECT_GE (delays.size(), 5u) << rate;
                // Delays are read in whole samples, and one sample at 44100 Hz is 0.023 ms, so the
                // tolerance has to be wider than that.
                EXPECT_NEAR (longest, 1.116, 0.03) << rate; // 15 steps of 0.0744 ms
            }
        }
}

TEST (Timbre, SilenceStaysSilentAndTheTailLastsTwoSeconds)
{
    for (const float rate : rates)
    {
        // The crackle is at its maximum, so the check on the loudest sample also proves that the
        // noise stays away when there is no signal.
        auto settings = cleanProfile (9);
        settings.push_back ({ noise, 1.0f });
        auto fx = makeTimbre (rate, settings);

        std::vector<float> block (2 * blockSize, 0.0f);
        bool silent = false;
        fx->process (block.data(), blockSize, 0.0, &silent); // arms the tail

        long processed = 0;
        float loudest = 0.0f;
        // Bounds the loop should the tail not end. 2000 blocks of 512 frames are 5.3 s at 192 kHz,
        // well beyond the expected 2 s.
        for (int guard = 0; guard < 2000; ++guard)
        {
            std::fill (block.begin(), block.end(), 0.0f);
            // True announces a silent block. The effect clears the flag while its tail still runs
            // and leaves it set once the tail is over, which ends the loop.
            silent = true;
            fx->process (block.data(), blockSize, 0.0, &silent);
            if (silent)
                break;
            processed += blockSize;
            for (const float x : block)
                loudest = std::max (loudest, std::fabs (x));
        }
        EXPECT_GE (processed, static_cast<long> (2.0f * rate)) << rate;
        // The tail can end in the middle of a block, so the count may run over by up to one block.
        EXPECT_LE (processed, static_cast<long> (2.0f * rate) + blockSize) << rate;
        EXPECT_LT (loudest, 1e-6f) << rate;

        // After the tail a silent block is left exactly as it came, flag and all.
        std::vector<float> marked (2 * blockSize, 0.25f);
        silent = true;
        fx->process (marked.data(), blockSize, 0.0, &silent);
        EXPECT_TRUE (silent);
        EXPECT_TRUE (std::all_of (marked.begin(), marked.end(), [] (float x) { return x == 0.25f; })) << rate;
    }
}

TEST (Timbre, RecoversFromNonFiniteAndExtremeInput)
{
    const Settings everything = { { timbre, profileValue (9) },
                                  { depth, 1.0f },
                                  { distortion, 1.0f },
                                  { noise, 1.0f },
                                  { flutter, 1.0f },
                                  { monofy, 0.3f } };
    for (const float rate : { 44100.0f, 192000.0f })
    {
        auto fx = makeTimbre (rate, everything);
        auto bad = sine (300.0, rate, 2048, 0.5f, 0.5f);
        const float poison[] = { NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 1e-40f };
        // The step is odd, so the hits alternate between the channels. The left one receives NaN,
        // minus infinity and -1e30, the right one infinity, 1e30 and the denormal 1e-40.
        for (std::size_t i = 0; i < bad.size(); i += 37)
            bad[i] = poison[(i / 37) % 6];
        run (*fx, bad);
        EXPECT_TRUE (allFinite (bad)) << rate;

        auto good = sine (300.0, rate, static_cast<int> (0.5f * rate), 0.5f, 0.5f);
        run (*fx, good);
        EXPECT_TRUE (allFinite (good)) << rate;
        const int n = static_cast<int> (good.size() / 2);
        // Finite output is not enough, since silence is finite too; the last 4096 frames must
        // carry sound again.
        EXPECT_GT (rms (good, n - 4096, n), 0.01) << rate;
    }
}

TEST (Timbre, SampleRateChangesKeepTheResponse)
{
    // One effect goes through all the rates and ends on the one it began with, so anything kept
    // from an earlier rate would show in the response.
    auto fx = makeTimbre (44100, cleanProfile (15));
    for (const float rate : { 192000.0f, 48000.0f, 96000.0f, 44100.0f })
    {
        // The previous pass ends with flutter at 0.5, which would disturb the single-frequency
        // measurement, so it is switched off first.
        fx->setParameter (flutter, 0.0f);
        fx->setSampleRate (rate);
        for (const double frequency : { 400.0, 2000.0 })
            EXPECT_NEAR (decibels (measuredGain (*fx, frequency, rate)),
                         decibels (expectedProfileGain (15, 1.0f, frequency, rate)), 0.2)
                << rate << " Hz rate, " << frequency << " Hz";

        // Flutter moves the delay, not the level.
        fx->setParameter (flutter, 0.5f);
        fx->setSampleRate (rate);
        const int count = static_cast<int> (rate);
        auto frames = sine (400.0, rate, count, 0.25f, 0.25f);
        run (*fx, frames);
        ASSERT_TRUE (allFinite (frames)) << rate;
        // Uses the rms here because a moving delay spreads the tone's energy to nearby
        // frequencies, which amplitudeAt would miss. The factor sqrt (2) / 0.25 turns the rms into
        // a gain relative to the input's amplitude.
        const double level = rms (frames, count / 4, count) * std::sqrt (2.0) / 0.25;
        EXPECT_NEAR (decibels (level), decibels (expectedProfileGain (15, 1.0f, 400.0, rate)), 0.5) << rate;
    }
}

// After a Depth step the filters end exactly on the design a fresh effect makes for the new depth: the two
// sound alike once the step has passed.
TEST (Timbre, DepthStepEndsOnTheFreshDesign)
{
    for (float rate : { 44100.0f, 192000.0f })
    {
        // The step moves the high-pass corner a long way: depth 0.25 gives d = 0.4375 and about
        // 662 Hz, depth 0.75 gives d = 0.9375 and about 1407 Hz.
        auto stepped = makeTimbre (rate, cleanProfile (18, 0.25f)); // "Phone Handset"
        auto fresh = makeTimbre (rate, cleanProfile (18, 0.75f));
        const int count = static_cast<int> (1.5f * rate);
        auto a = sine (20.0, rate, count, 0.5f, 0.5f);
        auto b = a;
        // Rounded down to a whole block, since the loop compares it with block starts and would
        // otherwise miss it. At 44100 Hz this is 21 * 512 = 10752.
        const int change = static_cast<int> (0.25f * rate) / blockSize * blockSize;
        for (int start = 0; start < count; start += blockSize)
        {
            if (start == change)
                stepped->setParameter (depth, 0.75f);
            bool silent = false;
            stepped->process (a.data() + 2 * start, std::min (blockSize, count - start), 0.0, &silent);
            // Set again because the first effect may have written to the flag.
            silent = false;
            fresh->process (b.data() + 2 * start, std::min (blockSize, count - start), 0.0, &silent);
        }
        // The last quarter second begins about one second after the step, so the glide is over and
        // a lasting difference would mean the filters stopped short of their target.
        for (int i = count - static_cast<int> (0.25f * rate); i < count; ++i)
            ASSERT_NEAR (a[2 * i], b[2 * i], 1e-5f) << i << " at " << rate;
    }
}
} // namespace timbre_test
