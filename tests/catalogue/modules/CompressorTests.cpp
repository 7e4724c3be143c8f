// The four compressors: the knee arithmetic, their static curves at threshold and ratio, and the attack and
// release times of their envelopes.
#include "ModuleTestSupport.h"

#include "catalogue/modules/CompressorCore.h"

#include <cmath>
#include <limits>

using namespace vantor::test;

namespace
{
// Levels and gains here are log10 values. With threshold -1, slope 0.2222 and a half-width of 1
// the knee spans -2 to 0, and inside it A x^2 + B x + C is the output level: at x = -1 it gives
// -1.1944, and taking away the level leaves the gain of -0.1944.
TEST (CompressorGain, SoftAndHardKneeAlongTheLevelAxis)
{
    SoftKnee knee {};
    setSoftKnee (knee, -1.0f, 0.22222222f, 1.0f);
    EXPECT_NEAR (knee.kneeLow, -2.0f, 1.0e-6f);
    EXPECT_NEAR (knee.kneeHigh, 0.0f, 1.0e-6f);
    EXPECT_NEAR (knee.kneeA, -0.19444445f, 1.0e-6f);
    EXPECT_NEAR (knee.kneeB, 0.22222222f, 1.0e-6f);
    EXPECT_NEAR (knee.kneeC, -0.7777778f, 1.0e-6f);

    struct Case
    {
        float level;
        float soft;
        float hard;
    };
    // Both curves must agree at and outside the knee's ends. Inside, the soft gain equals -0.19444
    // (level + 2)^2, so -1.5 gives -0.048611; at level 0 it gives -0.777778, the same as the hard
    // line (0.2222 - 1)(level + 1), so the two join without a jump.
    const Case cases[] = {
        { -2.5f, 0.0f, 0.0f },
        { -2.0f, 0.0f, 0.0f },
        { -1.5f, -0.048611f, 0.0f },
        { -1.0f, -0.194444f, 0.0f },
        { -0.5f, -0.4375f, -0.388889f },
        { 0.0f, -0.777778f, -0.777778f },
        { 0.5f, -1.166667f, -1.166667f },
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR (softKneeGain (c.level, -1.0f, 0.22222222f, knee), c.soft, 1.0e-5f) << c.level;
        EXPECT_NEAR (hardKneeGain (c.level, -1.0f, 0.22222222f), c.hard, 1.0e-5f) << c.level;
    }
}

TEST (CompressorGain, SilentAndBrokenDetectorValuesGiveUnityGain)
{
    SoftKnee knee {};
    setSoftKnee (knee, -1.0f, 0.5f, 1.0f);
    // Frames 1 to 3 receive a negative, a NaN and an infinite value; the others stay zero, so
    // silence is checked in the same block.
    float envelope[moduleBlockFrames] = {};
    envelope[1] = -0.5f;
    envelope[2] = std::numeric_limits<float>::quiet_NaN();
    envelope[3] = std::numeric_limits<float>::infinity();
    float gains[moduleBlockFrames];
    for (const bool soft : { false, true })
    {
        compressorGains (envelope, gains, -1.0f, 0.5f, soft, knee);
        for (float g : gains)
            EXPECT_EQ (g, 1.0f) << soft;
    }
    // Zero maps to a finite floor instead of the minus infinity of log10, which keeps the knee
    // arithmetic finite.
    EXPECT_EQ (compressorLevel (0.0f), -1000.0f);
}

// The rows are the indices handed to ModuleInstance::set. They differ between modules, so tests
// that loop over the table must take them from here.
struct CompressorCase
{
    const char* name;
    int thresholdRow;
    int ratioRow;
    int kneeRow; // -1: none
};

// The entry without a knee has to stay last: the soft-knee test walks the first three and passes
// their kneeRow to set.
const CompressorCase compressors[] = {
    { "Compressor Opto", 4, 5, 6 },
    { "Compressor VCA", 4, 5, 6 },
    { "Compressor Vintage", 4, 5, 6 },
    { "Bus Compressor", 3, 4, -1 },
};

// A square wave at a quarter of the sample rate: its rectified level is constant, and it passes the
// side-chain high-passes nearly untouched.
std::vector<float> squareInput (std::size_t frames, float amplitude)
{
    std::vector<float> v (2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[2 * i] = v[2 * i + 1] = (i % 4) < 2 ? amplitude : -amplitude;
    return v;
}

// Averages the squares of both interleaved channels from fromFrame to the end, which must leave at
// least one frame. For a square wave the RMS equals the amplitude, so the result compares directly
// with 20 log10 (amplitude).
double rmsDb (const std::vector<float>& v, std::size_t fromFrame)
{
    double sum = 0.0;
    for (std::size_t i = 2 * fromFrame; i < v.size(); ++i)
        sum += static_cast<double> (v[i]) * v[i];
    return 10.0 * std::log10 (sum / static_cast<double> (v.size() - 2 * fromFrame));
}

TEST (CompressorModules, StaticCurveFollowsThresholdAndRatio)
{
    // "Thresh" -25 is -20 dB; "Ratio" 4 leaves 1/4.5 of the level above it.
    const float slope = 1.0f / 4.5f;
    for (const CompressorCase& c : compressors)
    {
        // One level below the threshold and two above: 0.05 is -26 dB and passes unchanged, 0.2 is
        // -14 dB and becomes -20 + 6.02 / 4.5 = -18.7 dB, 0.5 is -6 dB and becomes -16.9 dB.
        for (const float amplitude : { 0.05f, 0.2f, 0.5f })
        {
            ModuleInstance instance (moduleNamed (c.name));
            instance.set (c.thresholdRow, -25);
            instance.set (c.ratioRow, 4);
            const std::vector<float> in = squareInput (44100, amplitude);
            const std::vector<float> out = renderModule (instance, in);
            const double level = 20.0 * std::log10 (amplitude);
            const double expected = level > -20.0 ? -20.0 + slope * (level + 20.0) : level;
            // Measured over the last quarter of the render, so that the envelope's initial attack
            // does not enter the average.
            EXPECT_NEAR (rmsDb (out, 33075), expected, 0.5) << c.name << " at " << level << " dB";
        }
    }
}

TEST (CompressorModules, SoftKneeBendsAroundTheThreshold)
{
    // At the threshold itself the soft knee already reduces the gain; the hard knee does not.
    for (int i = 0; i < 3; ++i)
    {
        const CompressorCase& c = compressors[i];
        double atThreshold[2];
        // Setting 12 is expected to give the hard knee and 25 the soft one. The input amplitude of
        // 0.1 is -20 dB, exactly the threshold that -25 selects.
        for (const int knee : { 12, 25 })
        {
            ModuleInstance instance (moduleNamed (c.name));
            instance.set (c.thresholdRow, -25);
            instance.set (c.ratioRow, 4);
            instance.set (c.kneeRow, knee);
            const std::vector<float> out = renderModule (instance, squareInput (44100, 0.1f));
            atThreshold[knee == 25 ? 1 : 0] = rmsDb (out, 33075);
        }
        EXPECT_NEAR (atThreshold[0], -20.0, 0.5) << c.name;
        // g = -0.194444 log10 units at the threshold: -3.9 dB.
        EXPECT_NEAR (atThreshold[1], -20.0 - 3.89, 0.5) << c.name;
    }
}

// Envelope per frame of a linear-form compressor, recovered from its gain above the threshold T (log10 units)
// with slope s: log10 E = T - log10 G / (1 - s).
std::vector<double> recoveredEnvelope (const std::vector<float>& in, const std::vector<float>& out, double t, double s)
{
    // The formula holds only while the envelope is above the threshold; below it the gain is 1 and
    // the result sticks at 10^t. The input must not contain zeros, which squareInput guarantees
    // for a nonzero amplitude. Only the left channel is read.
    std::vector<double> e (in.size() / 2);
    for (std::size_t i = 0; i < e.size(); ++i)
        e[i] = std::pow (10.0, t - std::log10 (static_cast<double> (out[2 * i]) / in[2 * i]) / (1.0 - s));
    return e;
}

// Frames after `from` until the envelope has covered 1 - 1/e of its way to `target`.
double timeConstant (const std::vector<double>& e, std::size_t from, double target)
{
    // The frame before the step supplies the starting value, so from must be at least 1. Going
    // from 0.02 to 0.5 the mark is 0.323; going back it is 0.197.
    const double start = e[from - 1];
    const double mark = start + (target - start) * (1.0 - std::exp (-1.0));
    // Comparing the two conditions serves both directions: a rising envelope stops at the first
    // value at or above the mark, a falling one at the first value below it.
    for (std::size_t i = from; i < e.size(); ++i)
        if ((target > start) == (e[i] >= mark))
            return static_cast<double> (i - from + 1);
    // A mark that is never reached returns a huge time, so the callers' upper bounds fail.
    return 1.0e9;
}

// A one-pole smoother keeps c^n of its distance after n samples, which is 1/e at n = -1 / ln c:
// 0.9995 gives about 2000 samples. The coefficient must lie strictly between 0 and 1.
double samplesOf (float coefficient)
{
    return -1.0 / std::log (static_cast<double> (coefficient));
}

TEST (CompressorModules, BusCompressorAttackAndReleaseTimes)
{
    struct Case
    {
        int attack;
        int release;
        float attackCoefficient;
        float releaseCoefficient;
    };
    // The middle case pins the law between the ends: the coefficient, not the time, moves linearly
    // with the setting. Release 50 is the mean of 0.9995 and 0.99995, about 3636 samples, although
    // the ends are about 2000 and 20000.
    const Case cases[] = {
        { 0, 0, 0.8672f, 0.9995f },
        { 100, 100, 0.9992f, 0.99995f },
        { 50, 50, 0.9332f, 0.999725f },
    };
    for (const Case& c : cases)
    {
        ModuleInstance instance (moduleNamed ("Bus Compressor"));
        instance.set (3, -50); // -40 dB: both levels lie above it
        instance.set (4, 1);
        instance.set (1, c.attack);
        instance.set (2, c.release);
        std::vector<float> in = squareInput (4 * 44100, 0.02f);
        const std::vector<float> loud = squareInput (2 * 44100, 0.5f);
        // Offsets count floats, two per frame: the loud part covers frames 44100 to 3 * 44100, the
        // two steps timed below. 44100 is a multiple of 4, so the square wave keeps its phase
        // across both.
        std::copy (loud.begin(), loud.end(), in.begin() + 2 * 44100);
        const std::vector<float> out = renderModule (instance, in);
        const std::vector<double> e = recoveredEnvelope (in, out, -2.0, 1.0 / 1.5);

        const double attack = timeConstant (e, 44100, 0.5);
        // The extra frame of tolerance matters for the fastest attack: 0.8672 is only about 7
        // samples, and timeConstant counts whole frames.
        EXPECT_NEAR (attack, samplesOf (c.attackCoefficient), 0.05 * samplesOf (c.attackCoefficient) + 1.0) << c.attack;
        const double release = timeConstant (e, 3 * 44100, 0.02);
        EXPECT_NEAR (release, samplesOf (c.releaseCoefficient), 0.05 * samplesOf (c.releaseCoefficient) + 1.0)
            << c.release;
    }
}

TEST (CompressorModules, VcaAttackAndReleaseLieWithinTheirGainDependentBounds)
{
    // The VCA attacks at A - 0.004 (1 - lastGain^2) and releases at R - 0.0005 lastGain^2.
    struct Case
    {
        int setting;
        float attack;
        float release;
    };
    const Case cases[] = { { 0, 0.867f, 0.9993f }, { 100, 0.9995f, 0.99995f } };
    for (const Case& c : cases)
    {
        ModuleInstance instance (moduleNamed ("Compressor VCA"));
        instance.set (4, -50);
        // The ratio row is left at its default, so the slope of 1 / 1.5 used to recover the
        // envelope depends on that default.
        instance.set (2, c.setting);
        instance.set (3, c.setting);
        std::vector<float> in = squareInput (4 * 44100, 0.02f);
        const std::vector<float> loud = squareInput (2 * 44100, 0.5f);
        std::copy (loud.begin(), loud.end(), in.begin() + 2 * 44100);
        const std::vector<float> out = renderModule (instance, in);
        const std::vector<double> e = recoveredEnvelope (in, out, -2.0, 1.0 / 1.5);

        const double attack = timeConstant (e, 44100, 0.5);
        // The gain moves during the step, so only bounds can be checked. The attack is slowest at
        // lastGain 1 and fastest near 0: at setting 100 that is about 2000 down to 222 samples.
        // The release runs the other way, slowest near lastGain 0.
        EXPECT_LE (attack, samplesOf (c.attack) * 1.05 + 1.0) << c.setting;
        EXPECT_GE (attack, samplesOf (c.attack - 0.004f) * 0.95 - 1.0) << c.setting;
        const double release = timeConstant (e, 3 * 44100, 0.02);
        EXPECT_LE (release, samplesOf (c.release) * 1.05 + 1.0) << c.setting;
        EXPECT_GE (release, samplesOf (c.release - 0.0005f) * 0.95 - 1.0) << c.setting;
    }
}

TEST (CompressorModules, DryWetZeroPassesTheInputUntouched)
{
    for (const CompressorCase& c : compressors)
    {
        ModuleInstance instance (moduleNamed (c.name));
        instance.set (0, 0);
        // The low threshold makes the compressor reduce this loud sine, so an exact match shows
        // that none of the wet signal leaks into the output.
        instance.set (c.thresholdRow, -50);
        const std::vector<float> in = sineInput (4096, 440.0, 0.9f);
        const std::vector<float> out = renderModule (instance, in);
        for (std::size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ (out[i], in[i]) << c.name << " " << i;
    }
}

TEST (CompressorModules, BusOldskoolCoarsensTheSignalAndModulationCanSwitchIt)
{
    const std::vector<float> in = sineInput (4096, 440.0, 0.3f);
    ModuleInstance plain (moduleNamed ("Bus Compressor"));
    const std::vector<float> clean = renderModule (plain, in);
    // This exact match is the baseline: any difference in the modulated render below comes from
    // row 5 alone.
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (clean[i], in[i]) << "below the threshold the bus compressor is transparent";

    ModuleInstance modulated (moduleNamed ("Bus Compressor"));
    modulated.modulate (5, 1.0f); // 0 + half the range: 0.5 switches the path on
    const std::vector<float> coarse = renderModule (modulated, in);
    double difference = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
        difference = std::max (difference, static_cast<double> (std::abs (coarse[i] - in[i])));
    EXPECT_GT (difference, 1.0e-3);
    // The coarse path may change the waveform but must roughly keep its level, within +0.5 and
    // -1.5 dB of the input.
    EXPECT_LT (rmsDb (coarse, 1024) - rmsDb (in, 1024), 0.5);
    EXPECT_GT (rmsDb (coarse, 1024) - rmsDb (in, 1024), -1.5);
}
} // namespace
