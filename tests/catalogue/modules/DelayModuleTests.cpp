// What is special to each delay module: echo times, channel routing, time changes, loop saturation.
#include "ModuleTestSupport.h"

#include "catalogue/modules/ShapingCurves.h"

using namespace vantor::test;

namespace
{
// Processes the input block by block without touching a sync block.
std::vector<float> renderPlain (ModuleInstance& module, std::vector<float> io)
{
    for (std::size_t b = 0; b < io.size() / moduleBlockFloats; ++b)
        module.process (io.data() + b * moduleBlockFloats);
    return io;
}

// Frame of the largest magnitude of one channel at or after `from`.
std::size_t loudestFrame (const std::vector<float>& interleaved, int channel, std::size_t from = 1)
{
    std::size_t best = from;
    for (std::size_t i = from; i < interleaved.size() / 2; ++i)
        if (std::abs (interleaved[2 * i + channel]) > std::abs (interleaved[2 * best + channel]))
            best = i;
    return best;
}

// Sum of one channel over [from, to): the whole of an echo that a low-pass has smeared.
float channelSum (const std::vector<float>& interleaved, int channel, std::size_t from, std::size_t to)
{
    float sum = 0.0f;
    for (std::size_t i = from; i < to && i < interleaved.size() / 2; ++i)
        sum += interleaved[2 * i + channel];
    return sum;
}

float channelPeak (const std::vector<float>& interleaved, int channel, std::size_t from, std::size_t to)
{
    float peak = 0.0f;
    for (std::size_t i = from; i < to && i < interleaved.size() / 2; ++i)
        peak = std::max (peak, std::abs (interleaved[2 * i + channel]));
    return peak;
}

void setTempo (ModuleInstance& module, int division, float samples)
{
    TempoSyncBlock* sync = module.sync();
    ASSERT_NE (sync, nullptr);
    sync->divisionDelaySamples[division] = samples;
}

TEST (DelayMono, AnImpulseReturnsAsHalfOnBothSides)
{
    ModuleInstance delay (moduleNamed ("Delay Mono"));
    delay.set (0, 100);
    delay.set (2, 0);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 100, 1.0f, 0.0f));
    EXPECT_EQ (out[2 * 4409], 0.5f);
    EXPECT_EQ (out[2 * 4409 + 1], 0.5f);
    std::vector<float> rest (out);
    rest[2 * 4409] = rest[2 * 4409 + 1] = 0.0f;
    EXPECT_EQ (channelPeak (rest, 0, 0, rest.size() / 2), 0.0f);
    EXPECT_EQ (channelPeak (rest, 1, 0, rest.size() / 2), 0.0f);
}

TEST (DelayStereo, KeepsTheSidesApartAndChangesTimeOneBlockLater)
{
    ModuleInstance delay (moduleNamed ("Delay Stereo"));
    delay.set (0, 100);
    delay.set (2, 60);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 500, 1.0f, 0.0f));
    EXPECT_EQ (channelPeak (out, 1, 0, out.size() / 2), 0.0f);
    EXPECT_EQ (loudestFrame (out, 0), 4409u);

    // A constant line, then a change of time: the block of the change still reads 4409 back, the next
    // one 8819 back.
    ModuleInstance changing (moduleNamed ("Delay Stereo"));
    changing.set (0, 100);
    changing.set (2, 0);
    changing.snap();
    std::vector<float> ramp (2 * 64 * 200);
    for (std::size_t i = 0; i < ramp.size() / 2; ++i)
        ramp[2 * i] = ramp[2 * i + 1] = static_cast<float> (i) * 1.0e-5f;
    auto first = renderPlain (changing, std::vector<float> (ramp.begin(), ramp.begin() + 2 * 64 * 150));
    changing.set (1, 200);
    auto second = renderPlain (changing, std::vector<float> (ramp.begin() + 2 * 64 * 150, ramp.end()));
    const std::size_t k = 64 * 150;
    EXPECT_FLOAT_EQ (second[0], static_cast<float> (k - 4409) * 1.0e-5f);
    EXPECT_FLOAT_EQ (second[2 * 64], static_cast<float> (k + 64 - 8819) * 1.0e-5f);
    EXPECT_FLOAT_EQ (second[2 * 64 + 1], static_cast<float> (k + 64 - 8819) * 1.0e-5f);
}

TEST (DelaySync, EchoesFollowTheTempoBlock)
{
    ModuleInstance delay (moduleNamed ("Delay Sync"));
    setTempo (delay, 9, 22050.0f);
    delay.set (0, 100);
    delay.set (2, 0);
    delay.snap();
    auto out = renderPlain (delay, impulse (64 * 400, 1.0f, 1.0f));
    EXPECT_EQ (loudestFrame (out, 0), 22049u);
    EXPECT_EQ (loudestFrame (out, 1), 22049u);

    // Rewriting the length: the next block still reads the old one, the one after the new.
    ModuleInstance changing (moduleNamed ("Delay Mono Sync"));
    setTempo (changing, 9, 22050.0f);
    changing.set (0, 100);
    changing.set (2, 0);
    changing.snap();
    renderPlain (changing, impulse (64 * 100, 1.0f, 1.0f));
    setTempo (changing, 9, 11025.0f);
    out = renderPlain (changing, std::vector<float> (2 * 64 * 100, 0.0f));
    // The impulse was written at frame 0; now frame 6400 onward. Block 100 reads 22049 back (nothing),
    // block 101 onward reads 11024 back: the impulse is heard at frame 11024, which is out[11024 - 6400].
    EXPECT_EQ (loudestFrame (out, 0, 0), 11024u - 6400u);
}

TEST (DelayMonoSync, SnapTakesANewLengthAtOnce)
{
    ModuleInstance delay (moduleNamed ("Delay Mono Sync"));
    setTempo (delay, 9, 8000.0f);
    setTempo (delay, 10, 4000.0f);
    delay.set (0, 100);
    delay.set (2, 0);
    delay.snap();
    delay.set (1, 10);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 100, 1.0f, 1.0f));
    EXPECT_EQ (loudestFrame (out, 0), 3999u);
}

TEST (SyncedDelays, BrokenLengthsFromTheCallerStayInsideTheLine)
{
    for (const char* name : { "Delay Analog Sync", "Delay Mono Sync", "Delay Sync", "Delay Tape Sync" })
    {
        ModuleInstance delay (moduleNamed (name));
        NoiseSource noise;
        for (const float length : { NAN, INFINITY, -INFINITY, -1.0e9f, 1.0e12f, 0.0f, 3.0e9f, 22050.0f })
        {
            for (int d = 0; d < 16; ++d)
                delay.sync()->divisionDelaySamples[d] = length;
            for (int b = 0; b < 20; ++b)
            {
                ModuleBlock block;
                noise.fill (block);
                delay.process (block.data());
                ASSERT_TRUE (blockFinite (block)) << name << " length " << length;
                ASSERT_LT (blockPeak (block), 50.0f) << name << " length " << length;
            }
        }
    }
}

TEST (DelayAnalog, OneFilteredEchoAtTheTimeAndSaturatedRepeats)
{
    ModuleInstance delay (moduleNamed ("Delay Analog"));
    delay.set (0, 100);
    delay.set (2, 0);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 200, 0.5f, 0.5f));
    EXPECT_EQ (channelPeak (out, 0, 0, 4410), 0.0f);
    const std::size_t echo = loudestFrame (out, 0);
    EXPECT_GE (echo, 4410u);
    EXPECT_LE (echo, 4414u);
    EXPECT_GT (channelPeak (out, 0, 4410, 4420), 0.1f);
    EXPECT_LT (channelPeak (out, 0, 9000, 12800), 1.0e-3f); // no feedback: one echo only

    ModuleInstance loud (moduleNamed ("Delay Analog"));
    loud.set (0, 100);
    loud.set (2, 0);
    loud.snap();
    const auto clipped = renderPlain (loud, sineInput (64 * 300, 1000.0, 2.0f));
    float high = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 8000; i < clipped.size() / 2; ++i)
    {
        high = std::max (high, clipped[2 * i]);
        low = std::min (low, clipped[2 * i]);
    }
    EXPECT_NEAR (high, 0.95f, 0.03f);
    EXPECT_NEAR (low, -0.95f, 0.03f);
}

TEST (DelayAnalog, RepeatsWithFeedbackShrinkByTheLoopGain)
{
    ModuleInstance delay (moduleNamed ("Delay Analog"));
    delay.set (0, 100);
    delay.set (2, 50);
    delay.snap();
    const auto out = renderPlain (delay, sineInput (64 * 4, 2000.0, 0.3f)); // a short burst...
    (void) out;
    auto tail = renderPlain (delay, std::vector<float> (2 * 64 * 300, 0.0f));
    // ...whose repeats come every 4410 frames, each about 0.594 times the one before (band limit aside).
    const float first = channelPeak (tail, 0, 4410 - 256, 4410 + 300);
    const float second = channelPeak (tail, 0, 8820 - 256, 8820 + 300);
    EXPECT_NEAR (second / first, 0.594f, 0.08f);
}

TEST (DelayAnalogSync, JumpsOrGlidesAsRampSays)
{
    // Ramp 100: a change of division cross-fades within one block and is steady from the next.
    ModuleInstance jump (moduleNamed ("Delay Analog Sync"));
    setTempo (jump, 9, 11025.0f);
    setTempo (jump, 10, 14700.0f);
    jump.set (0, 100);
    jump.set (2, 0);
    jump.set (3, 100);
    jump.snap();
    const auto out = renderPlain (jump, impulse (64 * 400, 0.5f, 0.5f));
    EXPECT_NEAR (static_cast<double> (loudestFrame (out, 0)), 11024.0, 6.0); // the block read, band-limited

    // Ramp 50: after reset the current length is the division's, so the first echo needs no glide.
    ModuleInstance glide (moduleNamed ("Delay Analog Sync"));
    setTempo (glide, 9, 11025.0f);
    glide.set (0, 100);
    glide.set (2, 0);
    glide.reset();
    const auto gliding = renderPlain (glide, impulse (64 * 400, 0.5f, 0.5f));
    EXPECT_NEAR (static_cast<double> (loudestFrame (gliding, 0)), 11025.0, 6.0);
}

TEST (DelayAnalogSync, TheOutputHearsTheRepeatsUnclipped)
{
    ModuleInstance delay (moduleNamed ("Delay Analog Sync"));
    setTempo (delay, 9, 4410.0f);
    delay.set (0, 100);
    delay.set (2, 0);
    delay.set (3, 100);
    delay.snap();
    const auto out = renderPlain (delay, sineInput (64 * 200, 1000.0, 1.5f));
    EXPECT_GT (channelPeak (out, 0, 8000, out.size() / 2), 1.3f);
}

TEST (DelayPingPong, RepeatsBounceBetweenTheSides)
{
    ModuleInstance delay (moduleNamed ("Delay Ping Pong"));
    delay.set (0, 100);
    delay.set (2, 50);
    delay.set (3, 100);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 200, 1.0f, 0.0f));
    EXPECT_EQ (out[2 * 4409], 1.0f);
    EXPECT_EQ (channelPeak (out, 1, 0, 6613), 0.0f);
    EXPECT_EQ (loudestFrame (out, 1), 6613u);
    // The damping low-pass (wide open at 100) smears the crossing but keeps its whole: k = 0.99.
    EXPECT_NEAR (channelSum (out, 1, 6613, 6800), 0.99f, 0.01f);
}

TEST (DelayMultiTap, APannedTapIsHeardOnItsSideOnly)
{
    ModuleInstance delay (moduleNamed ("Delay Multi-Tap"));
    delay.set (0, 100);
    delay.set (4, 0);
    delay.set (5, 0);
    delay.set (9, 100);
    delay.set (10, 0);
    delay.set (11, 0);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 200, 0.5f, 0.5f));
    EXPECT_EQ (channelPeak (out, 1, 0, out.size() / 2), 0.0f);
    EXPECT_EQ (loudestFrame (out, 0), 4409u);
    // The line received the clipped sum of both inputs, then the wide-open damping low-pass.
    EXPECT_NEAR (channelSum (out, 0, 4409, 4600), asymmetricSoftClip (1.0f), 0.01f);
}

TEST (FilteredDelays, FirstEchoAtTheTimeAndDryWhenDry)
{
    for (const char* name : { "Delay HP", "Delay LP" })
    {
        ModuleInstance delay (moduleNamed (name));
        delay.set (0, 100);
        delay.set (1, 100);
        delay.set (2, 0);
        delay.snap();
        const auto out = renderPlain (delay, impulse (64 * 200, 0.5f, 0.5f));
        EXPECT_EQ (channelPeak (out, 0, 0, 4410), 0.0f) << name;
        EXPECT_GT (channelPeak (out, 0, 4410, 4420), 0.01f) << name;

        ModuleInstance dry (moduleNamed (name));
        dry.set (0, 0);
        dry.snap();
        std::vector<float> in (2 * 64 * 200);
        NoiseSource noise;
        for (float& x : in)
            x = noise.next();
        EXPECT_EQ (renderPlain (dry, in), in) << name;
    }
}

TEST (DelayLowPass, HighFeedbackStaysBoundedByTheClipper)
{
    ModuleInstance delay (moduleNamed ("Delay LP"));
    delay.set (0, 100);
    delay.set (1, 20);
    delay.set (2, 100);
    delay.snap();
    const auto out = renderPlain (delay, sineInput (64 * 1000, 300.0, 0.8f));
    EXPECT_LT (channelPeak (out, 0, 0, out.size() / 2), 1.0f);
}

TEST (DelayTapeSync, OneSteadyHeadWithoutWowReadsTheTapeLength)
{
    ModuleInstance delay (moduleNamed ("Delay Tape Sync"));
    setTempo (delay, 9, 8820.0f);
    delay.set (0, 100);
    delay.set (2, 0);
    delay.set (3, 100);
    delay.set (10, 0);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 300, 0.5f, 0.5f));
    EXPECT_NEAR (static_cast<double> (loudestFrame (out, 0)), 8819.0, 4.0);
    EXPECT_EQ (channelPeak (out, 0, 1, 8800), 0.0f);
}

TEST (DelayTapeSync, SpreadZeroPlacesTheHeadsAtQuarters)
{
    ModuleInstance delay (moduleNamed ("Delay Tape Sync"));
    setTempo (delay, 9, 16384.0f);
    delay.set (0, 100);
    delay.set (2, 0);
    delay.set (3, 100);
    delay.set (10, 0);
    delay.set (4, 0);
    delay.set (5, 100); // head 2 alone, at a quarter of head 1's length
    delay.set (9, 0);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 300, 0.5f, 0.5f));
    EXPECT_NEAR (static_cast<double> (loudestFrame (out, 0)), 4095.0, 4.0);
}

TEST (DelayTapeSync, WowAndFlutterBendTheEcho)
{
    // A steady tone through a gliding tape with full wow and flutter comes back with a moving pitch: its
    // zero crossings no longer fall on a fixed grid.
    ModuleInstance delay (moduleNamed ("Delay Tape Sync"));
    setTempo (delay, 9, 8820.0f);
    delay.set (0, 100);
    delay.set (2, 0);
    delay.set (10, 100);
    delay.snap();
    const auto out = channelOf (renderPlain (delay, sineInput (64 * 2000, 441.0, 0.3f)), 0);
    std::vector<double> periods;
    double last = -1.0;
    for (std::size_t i = 20000; i + 1 < out.size(); ++i)
        if (out[i] < 0.0f && out[i + 1] >= 0.0f)
        {
            const double crossing = static_cast<double> (i) + out[i] / (out[i] - out[i + 1]);
            if (last >= 0.0)
                periods.push_back (crossing - last);
            last = crossing;
        }
    ASSERT_GT (periods.size(), 100u);
    const auto [shortest, longest] = std::minmax_element (periods.begin(), periods.end());
    EXPECT_GT (*longest - *shortest, 0.2); // more than 0.2 % of the period
    EXPECT_LT (*longest - *shortest, 10.0);
}
} // namespace

namespace
{
float largestStepOf (const std::vector<float>& mono, std::size_t from, std::size_t to)
{
    float step = 0.0f;
    for (std::size_t i = from + 1; i < to && i < mono.size(); ++i)
        step = std::max (step, std::abs (mono[i] - mono[i - 1]));
    return step;
}

// A steady 220 Hz tone through "Delay Analog Sync" (wet only, no feedback) whose division changes from
// 9 to 10 at frame 64 * 300: the largest step while it moves, against the steady largest step.
std::pair<float, float> stepsAcrossADivisionChange (int ramp)
{
    ModuleInstance delay (moduleNamed ("Delay Analog Sync"));
    setTempo (delay, 9, 11025.0f);
    setTempo (delay, 10, 14700.0f);
    delay.set (0, 100);
    delay.set (2, 0);
    delay.set (3, ramp);
    delay.snap();
    const auto tone = sineInput (64 * 900, 220.0, 0.5f);
    const std::size_t change = 64 * 300;
    auto before = renderPlain (delay, std::vector<float> (tone.begin(), tone.begin() + 2 * change));
    delay.set (1, 10);
    const auto after = channelOf (renderPlain (delay, std::vector<float> (tone.begin() + 2 * change, tone.end())), 0);
    const auto steady = channelOf (before, 0);
    return { largestStepOf (after, 0, after.size()), largestStepOf (steady, 12000, steady.size()) };
}
} // namespace

TEST (DelayAnalogSync, AGlideToANewLengthBendsWithoutAClick)
{
    const auto [moving, steady] = stepsAcrossADivisionChange (50);
    EXPECT_LT (moving, 1.5f * steady);
}

TEST (DelayAnalogSync, AJumpCrossFadesInsteadOfCutting)
{
    // A hard cut between two phases of the tone could step by up to the tone's full swing (1.0); the
    // 64-sample cross-fade adds at most a 64th of it to the tone's own steepest step.
    const auto [moving, steady] = stepsAcrossADivisionChange (100);
    EXPECT_LT (moving, steady + 1.0f / 64.0f + 0.002f);
}

TEST (DelayHighPass, FullResonanceTakesTheFeedbackAway)
{
    // "Res" 100 lowers the feedback by 0.45: at "Feedbk" 40 only one filtered echo is left.
    ModuleInstance delay (moduleNamed ("Delay HP"));
    delay.set (0, 100);
    delay.set (2, 40);
    delay.set (4, 100);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 300, 0.5f, 0.5f));
    EXPECT_GT (channelPeak (out, 0, 4410, 8000), 0.01f);
    EXPECT_LT (channelPeak (out, 0, 8810, 9500), 1.0e-4f);

    ModuleInstance feeding (moduleNamed ("Delay HP"));
    feeding.set (0, 100);
    feeding.set (2, 40);
    feeding.set (4, 0);
    feeding.snap();
    const auto repeats = renderPlain (feeding, impulse (64 * 300, 0.5f, 0.5f));
    EXPECT_GT (channelPeak (repeats, 0, 8810, 9500), 1.0e-3f);
}

TEST (DelayPingPong, WithoutFeedbackTheSidesStayApart)
{
    ModuleInstance delay (moduleNamed ("Delay Ping Pong"));
    delay.set (0, 100);
    delay.set (3, 0);
    delay.snap();
    const auto out = renderPlain (delay, impulse (64 * 400, 1.0f, 0.0f));
    EXPECT_EQ (channelPeak (out, 1, 0, out.size() / 2), 0.0f);
    EXPECT_EQ (out[2 * 4409], 1.0f);
}
