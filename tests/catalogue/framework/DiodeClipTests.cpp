#include "catalogue/framework/DiodeClip.h"
#include "catalogue/framework/catalogue/DiodeClipTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace Halden::T4M;

// A prepared clipper with its own context and a stereo block to run it on.
struct Clipper
{
    explicit Clipper (float rate = 44100.0f, int maxBlock = 512)
    {
        context.setSampleRate (&rate);
        context.maxBlock = maxBlock;
        node.prepare (&context);
    }

    void resize (int count)
    {
        left.assign ((size_t) count, 0.0f);
        right.assign ((size_t) count, 0.0f);
    }

    // Fills both channels with a sine of the given amplitude and frequency, continuing its phase.
    void sine (int count, float amplitude, float hz = 1000.0f)
    {
        resize (count);
        for (int i = 0; i < count; ++i, ++phase)
            left[(size_t) i] = right[(size_t) i] = amplitude
                                                   * (float) std::sin (2.0 * M_PI * hz * phase / context.sampleRate);
    }

    int run (int flags = 0)
    {
        float* channels[2] { left.data(), right.data() };
        node.process (channels, channels, (int) left.size(), &flags, 0);
        return flags;
    }

    T4HostContext context;
    DiodeClip node { 0, &context };
    std::vector<float> left, right;
    long phase = 0;
};

float rms (const std::vector<float>& v, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        sum += (double) v[i] * v[i];
    return (float) std::sqrt (sum / (double) (v.size() - from));
}

bool allFinite (const std::vector<float>& v)
{
    for (float x : v)
        if (! std::isfinite (x))
            return false;
    return true;
}

TEST (DiodeClip, ConstructionStoresTheTableDefaults)
{
    T4HostContext context;
    DiodeClip node (0, &context);
    const float defaults[] { 0.5f, 0.5f, 0.33333f, 0.4545f, 0.0f, 0.0f, 1.0f, 0.5f };
    EXPECT_EQ (node.getNumParameters (true), 8);
    EXPECT_EQ (node.getNumParameters (false), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (node.getParameter (i), defaults[i]) << i;
    EXPECT_EQ (node.findParameter ("Oversampling", 0), 6);
    EXPECT_EQ (node.findParameter ("Drive", 0), -1);
    EXPECT_EQ (node.getParameterInfo (8), nullptr);
    EXPECT_EQ (node.getParameterInfo (0), catalogue::diodeClipTable());
}

TEST (DiodeClip, PrepareDerivesItsValuesFromTheSampleRate)
{
    struct Case
    {
        float rate;
        int period;
        float holdMax;
        float trackCoeff;
        float holdLength;
    };
    const Case cases[] {
        { 44100.0f, 32, 100.227f, 0.0022676f, 1.0f },
        { 48000.0f, 35, 109.091f, 0.0020833f, 1.0f },
        { 96000.0f, 70, 218.182f, 0.0010417f, 1.92f },
        { 192000.0f, 140, 436.364f, 0.00052083f, 3.84f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Clipper clip (c.rate);
        EXPECT_EQ (clip.node.getHoldUpdatePeriod(), c.period);
        EXPECT_NEAR (clip.node.getHoldMax(), c.holdMax, 1e-3f);
        EXPECT_NEAR (clip.node.getTrackCoefficient(), c.trackCoeff, 1e-7f);
        EXPECT_EQ (clip.node.getTailLength(), (int) c.rate);
        EXPECT_NEAR (clip.node.getQuantiserOffset(), 100.12575f, 1e-4f);

        // The hold length is recomputed on the first sample.
        clip.sine (1, 0.1f);
        clip.run();
        EXPECT_NEAR (clip.node.getHoldLength(), c.holdLength, 1e-3f);
    }
}

TEST (DiodeClip, SquareWaveFilterIsDesignedByPrepare)
{
    Clipper clip;
    const SquareWaveFilter& f = clip.node.getSquareWaveFilter();
    EXPECT_EQ (f.mode, 0);
    EXPECT_NEAR (f.c0, 1.0908152f, 1e-6f);
    EXPECT_NEAR (f.c1, 1.0020454f, 1e-6f);
    EXPECT_NEAR (f.c2, 1.0739810f, 1e-6f);
    EXPECT_FLOAT_EQ (f.c3, 1.0f);
    EXPECT_FLOAT_EQ (f.peak, 1.0e-8f);
}

TEST (DiodeClip, ParameterValuesSetGainSwitchesAndEnvelopeSpeed)
{
    Clipper clip;
    struct Case
    {
        float level;
        float target;
    };
    for (const auto& c : { Case { 0.5f, 2.5f }, Case { 1.0f, 10.0f }, Case { 0.0f, 0.0f } })
    {
        clip.node.setParameter (DiodeClip::levelParameter, c.level);
        EXPECT_FLOAT_EQ (clip.node.getLevelTarget(), c.target);
    }

    clip.node.setParameter (DiodeClip::envelopeRateParameter, 1.0f);
    EXPECT_NEAR (clip.node.getEnvelopeCoefficient(), 1.0f - std::exp (-std::exp (0.0f) / 44100.0f), 1e-9f);
    clip.node.setParameter (DiodeClip::envelopeRateParameter, 0.0f);
    EXPECT_NEAR (clip.node.getEnvelopeCoefficient(), 1.0f - std::exp (-std::exp (12.0f) / 44100.0f), 1e-6f);

    // Values that are not a number take the row's default; others stay within 0..1.
    clip.node.setParameter (DiodeClip::levelParameter, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (clip.node.getParameter (DiodeClip::levelParameter), 0.5f);
    EXPECT_FLOAT_EQ (clip.node.getLevelTarget(), 2.5f);
    clip.node.setParameter (DiodeClip::levelParameter, 7.0f);
    EXPECT_FLOAT_EQ (clip.node.getLevelTarget(), 10.0f);
    clip.node.setParameter (DiodeClip::envelopeRateParameter, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isfinite (clip.node.getEnvelopeCoefficient()));
    clip.node.setParameter (99, 0.5f); // outside the table: ignored
}

TEST (DiodeClip, SilentInputRightAfterPrepareReturnsAtOnce)
{
    Clipper clip;
    clip.resize (64);
    std::fill (clip.left.begin(), clip.left.end(), 0.25f);
    EXPECT_EQ (clip.run (inputSilent), inputSilent | outputSilent);
    EXPECT_EQ (clip.left[0], 0.25f); // untouched
}

TEST (DiodeClip, SilenceTailLastsOneSecond)
{
    Clipper clip;
    clip.sine (512, 0.5f);
    EXPECT_EQ (clip.run (outputSilent), 0); // bit 1 cleared on a processed block

    int processed = 0;
    for (;;)
    {
        clip.resize (512);
        const int flags = clip.run (inputSilent);
        if ((flags & outputSilent) != 0)
            break;
        ++processed;
        ASSERT_LT (processed, 200);
    }
    EXPECT_EQ (processed, 87);

    // Clear-output requests are not this node's business: the block is processed and the bit stays.
    clip.sine (512, 0.5f);
    EXPECT_EQ (clip.run (clearOutput), clearOutput);
}

// The processed signal is a square wave at the level of the input envelope: its level follows the input
// level linearly, and "Level" scales it by value x 10 x value.
TEST (DiodeClip, ProcessedLevelFollowsTheInputLevel)
{
    for (bool oversampling : { false, true })
    {
        SCOPED_TRACE (oversampling);
        std::vector<float> gains;
        for (float amplitude : { 0.01f, 0.1f, 1.0f })
        {
            Clipper clip;
            clip.node.setParameter (DiodeClip::soloParameter, 1.0f);
            clip.node.setParameter (DiodeClip::oversamplingParameter, oversampling ? 1.0f : 0.0f);
            for (int block = 0; block < 8; ++block)
            {
                clip.sine (512, amplitude);
                clip.run();
            }
            clip.sine (4096, amplitude);
            const float in = rms (clip.left);
            clip.run();
            gains.push_back (rms (clip.left) / in);
        }
        EXPECT_GT (gains[0], 0.1f);
        EXPECT_NEAR (gains[1] / gains[0], 1.0f, 0.05f);
        EXPECT_NEAR (gains[2] / gains[0], 1.0f, 0.05f);
    }

    // Full level is four times the default level.
    auto processedRms = [] (float level)
    {
        Clipper clip;
        clip.node.setParameter (DiodeClip::soloParameter, 1.0f);
        clip.node.setParameter (DiodeClip::levelParameter, level);
        clip.node.prepare (&clip.context);
        for (int block = 0; block < 8; ++block)
        {
            clip.sine (512, 0.3f);
            clip.run();
        }
        return rms (clip.left);
    };
    EXPECT_NEAR (processedRms (1.0f) / processedRms (0.5f), 4.0f, 0.01f);
    EXPECT_EQ (processedRms (0.0f), 0.0f);
}

TEST (DiodeClip, SoloRemovesTheDryPathAndWideInvertsOnlyTheProcessedRight)
{
    auto render = [] (float solo, float wide)
    {
        Clipper clip;
        clip.node.setParameter (DiodeClip::soloParameter, solo);
        clip.node.setParameter (DiodeClip::wideParameter, wide);
        std::vector<float> l, r, dry;
        for (int block = 0; block < 4; ++block)
        {
            clip.sine (256, 0.4f);
            dry.insert (dry.end(), clip.left.begin(), clip.left.end());
            clip.run();
            l.insert (l.end(), clip.left.begin(), clip.left.end());
            r.insert (r.end(), clip.right.begin(), clip.right.end());
        }
        return std::vector<std::vector<float>> { l, r, dry };
    };

    const auto plain = render (0.0f, 0.0f);
    const auto solo = render (1.0f, 0.0f);
    const auto wide = render (0.0f, 1.0f);
    const auto& dry = plain[2];
    for (size_t i = 0; i < dry.size(); ++i)
    {
        ASSERT_NEAR (plain[0][i] - dry[i], solo[0][i], 1e-5f) << i;
        ASSERT_NEAR (wide[0][i], plain[0][i], 1e-6f) << i;
        ASSERT_NEAR (wide[1][i] - dry[i], -(plain[1][i] - dry[i]), 1e-5f) << i;
    }
    EXPECT_GT (rms (solo[0]), 0.01f);
}

TEST (DiodeClip, RecoversFromNonFiniteAndExtremeInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // What the node gives for the same signal without the bad block.
    Clipper reference;
    for (int block = 0; block < 162; ++block)
    {
        reference.sine (256, 0.3f);
        reference.run();
    }
    const float referenceRms = rms (reference.left);

    for (float bad : { nan, inf, -inf, 1.0e38f, -3.0e38f })
    {
        SCOPED_TRACE (bad);
        Clipper clip;
        clip.sine (256, 0.3f);
        clip.run();
        clip.resize (256);
        std::fill (clip.left.begin(), clip.left.end(), bad);
        std::fill (clip.right.begin(), clip.right.end(), bad);
        clip.run();
        clip.phase += 256;

        // Finite at once; back to a normal level once the envelope has let go of the extreme value.
        for (int block = 0; block < 160; ++block)
        {
            clip.sine (256, 0.3f);
            clip.run();
            ASSERT_TRUE (allFinite (clip.left)) << block;
            ASSERT_TRUE (allFinite (clip.right)) << block;
        }
        EXPECT_NEAR (rms (clip.left) / referenceRms, 1.0f, 0.2f);
    }
}

float peak (const std::vector<float>& v)
{
    float p = 0.0f;
    for (float x : v)
        p = std::max (p, std::fabs (x));
    return p;
}

TEST (DiodeClip, OneWildSampleLeavesNoLoudEnvelopeAndBadInputNeverReachesTheOutput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : { 1.0e6f, -1.0e30f, nan, inf, -inf })
    {
        SCOPED_TRACE (bad);
        // The slowest envelope, full level: the case where a held level would last longest.
        Clipper clip;
        clip.node.setParameter (DiodeClip::envelopeRateParameter, 1.0f);
        clip.node.setParameter (DiodeClip::levelParameter, 1.0f);
        float steady = 0.0f; // the loudest block of the last half second before the burst
        for (int block = 0; block < 1033; ++block) // 6 s: the envelope settles within 0.3 %
        {
            clip.sine (256, 0.3f);
            clip.run();
            if (block >= 947)
                steady = std::max (steady, peak (clip.left));
        }

        // One bad sample in both channels: that block's output holds no value that is not finite.
        clip.sine (256, 0.3f);
        clip.left[100] = clip.right[100] = bad;
        clip.run();
        ASSERT_TRUE (allFinite (clip.left));
        ASSERT_TRUE (allFinite (clip.right));

        // From 1 s to 1.5 s later the output is back at its level before (one sample of 1e6 used to hold it
        // at 139 there).
        float after = 0.0f;
        for (int block = 0; block < 258; ++block)
        {
            clip.sine (256, 0.3f);
            clip.run();
            ASSERT_TRUE (allFinite (clip.left)) << block;
            if (block >= 172)
                after = std::max ({ after, peak (clip.left), peak (clip.right) });
        }
        EXPECT_LT (after, 1.25f * steady);
    }
}

TEST (DiodeClip, SampleRateChangesAndLongBlocks)
{
    // Re-prepared at another rate and a smaller block size, the node keeps producing finite audio.
    Clipper clip (44100.0f, 512);
    for (float rate : { 96000.0f, 22050.0f, 192000.0f, 44100.0f })
    {
        SCOPED_TRACE (rate);
        clip.context.setSampleRate (&rate);
        clip.context.maxBlock = 128;
        clip.node.prepare (&clip.context);
        EXPECT_EQ (clip.node.getTailLength(), (int) rate);
        clip.sine (129, 0.5f);
        clip.run();
        EXPECT_TRUE (allFinite (clip.left));
        EXPECT_GT (rms (clip.left), 0.01f);
    }

    // A block longer than the prepared size runs in pieces, as the same samples in separate blocks would.
    Clipper whole (44100.0f, 63), pieces (44100.0f, 63);
    whole.sine (256, 0.5f);
    pieces.sine (256, 0.5f);
    whole.run();
    std::vector<float> joined;
    for (int from = 0; from < 256; from += 64)
    {
        float* channels[2] { pieces.left.data() + from, pieces.right.data() + from };
        int flags = 0;
        pieces.node.process (channels, channels, 64, &flags, 0);
    }
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ (whole.left[i], pieces.left[i]) << i;
}

TEST (DiodeClip, UnpreparedOrNullBuffersWriteNothing)
{
    T4HostContext context;
    DiodeClip node (0, &context);
    std::vector<float> l (32, 0.5f), r (32, 0.5f);
    float* channels[2] { l.data(), r.data() };
    int flags = 0;
    node.process (channels, channels, 32, &flags, 0);
    EXPECT_EQ (l[0], 0.5f);
    node.process (nullptr, nullptr, 32, nullptr, 0);

    // Deleting through the mix-in base deletes the whole node.
    std::unique_ptr<T4Surround> viaBase (new DiodeClip (0, &context));
    viaBase.reset();
}
} // namespace
