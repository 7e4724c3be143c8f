// Sample playback: pitch at every host rate, loops, loop tune, one-shot hold, start points, the three
// formats and the choice of render kind.
#include "dsp/common/Random.h"
#include "engine/PartDispatchId.h"
#include "engine/ProgramType.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceSampleReading.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace voice_test;

namespace
{
// A 441 Hz tone of 100-frame cycles; a whole number of cycles loops without a seam.
std::vector<std::int16_t> tone (int frames, int channels = 1)
{
    // Tests that loop this tone use loop lengths of whole 100-frame cycles, such as 10000 or
    // 44100; another length would put a step at the wrap and upset the click and pitch limits.
    return sineInt16 (frames, 0.01, 0.5, channels);
}
} // namespace

class SamplePitch : public testing::TestWithParam<float>
{
};

// Renders one second per case and compares the measured pitch with equal temperament around the
// root. Root 57 with key 45 is an octave down, 220.5 Hz; root 48 with key 77 is 29 semitones up,
// about 2355 Hz.
TEST_P (SamplePitch, KeyPlaysAtTheZoneRateTimesTheKeyInterval)
{
    const float rate = GetParam();
    struct Case
    {
        int root, key;
        float fineTune;
    };
    for (const Case& c : { Case { 60, 60, 0.0f }, Case { 60, 67, 0.0f }, Case { 57, 45, 0.0f }, Case { 48, 77, 0.0f },
                           Case { 60, 60, 0.5f } })
    {
        seedRandom (7);
        VoiceRig rig (rate);
        const int s = rig.addSample (makeSampleInt16 (1, 44100, tone (44100)));
        // The loop covers the whole sample. Without it the highest case would use up its 44100
        // frames in about 0.19 s, and the rest of the rendered second would be a held value.
        ZoneListEntry z = zone (s, c.root, 44100, 44100);
        z.fineTune = c.fineTune;
        rig.setZones ({ z });
        ASSERT_TRUE (rig.play (c.key, 100));
        const auto out = channel (rig.render (static_cast<int> (rate)), 0);
        // Fine tune counts in semitones: 0.5 raises 441 Hz by 50 cents to about 453.9 Hz.
        const double expected = 441.0 * std::pow (2.0, (c.key - c.root + c.fineTune) / 12.0);
        EXPECT_NEAR (centsBetween (measureFrequency (out, rate, 2048), expected), 0.0, 1.0)
            << "root " << c.root << " key " << c.key << " at " << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (HostRates, SamplePitch, testing::Values (44100.0f, 48000.0f, 96000.0f));

// Source and host rates match, so the wraps from 30000 back to 20000 fall near output frames
// 30000, 40000, 50000 and 60000. The steepest step inside the first pass is the yardstick for the
// steps around them.
TEST (SamplePlayback, Int16LoopWrapsWithoutAClick)
{
    VoiceRig rig (44100.0f);
    const int s = rig.addSample (makeSampleInt16 (1, 44100, tone (30000)));
    rig.setZones ({ zone (s, 60, 30000, 10000) });
    ASSERT_TRUE (rig.play (60, 100));
    const auto out = channel (rig.render (70000), 0);
    const float steady = largestStep (out, 5000, 25000);
    EXPECT_LE (largestStep (out, 29000, 31000), steady + 0.001f);
    EXPECT_LE (largestStep (out, 39000, 41000), steady + 0.001f);
    EXPECT_GT (peak (out, 60000, 70000), 0.9f * peak (out, 5000, 25000)); // still playing the loop
}

TEST (SamplePlayback, CompressedLoopWrapsWithoutAClick)
{
    VoiceRig rig (44100.0f);
    std::vector<float> signal;
    for (int k = 0; k < 30000; ++k)
        signal.push_back (static_cast<float> (0.5 * std::sin (6.283185307179586 * 0.01 * k)));
    // The encoder is told the loop start, 20000, which must agree with the zone's end less its
    // loop length, 30000 - 10000.
    const auto item = encodeCompressed ({ signal }, 44100, 20000);
    const int s = rig.addSample (item.bytes);
    rig.setZones ({ zone (s, 60, 30000, 10000) });
    ASSERT_TRUE (rig.play (60, 100));
    EXPECT_EQ (rig.voice.renderKind, voice_kind::compressedMono);
    const auto out = channel (rig.render (70000), 0);
    const float steady = largestStep (out, 5000, 25000);
    EXPECT_LE (largestStep (out, 29000, 31000), steady + 0.001f);
    // This window lies around the third wrap, so a decoder error that adds up from pass to pass
    // has had time to grow.
    EXPECT_LE (largestStep (out, 49000, 51000), steady + 0.001f);
    EXPECT_NEAR (peak (out, 60000, 70000), peak (out, 5000, 25000), 0.01f);
}

// The tune is in semitones and is held back until the first wrap: the first pass sounds at 441 Hz,
// the loop at 441 x 2^(2/12), about 495 Hz.
TEST (SamplePlayback, LoopTuneAppliesFromTheFirstWrap)
{
    VoiceRig rig (48000.0f);
    const int s = rig.addSample (makeSampleInt16 (1, 44100, tone (30000)));
    ZoneListEntry z = zone (s, 60, 30000, 10000);
    z.loopTune = 2.0f;
    rig.setZones ({ z });
    ASSERT_TRUE (rig.play (60, 100));
    const auto out = channel (rig.render (96000), 0);
    // The first pass (30000 source frames at 44.1/48) ends near output frame 32650.
    const std::vector<float> attack (out.begin() + 1000, out.begin() + 32000);
    const std::vector<float> looped (out.begin() + 34000, out.end());
    EXPECT_NEAR (centsBetween (measureFrequency (attack, 48000.0, 0), 441.0), 0.0, 1.0);
    EXPECT_NEAR (centsBetween (measureFrequency (looped, 48000.0, 0), 441.0 * std::pow (2.0, 2.0 / 12.0)), 0.0, 1.0);
    // The pending pitch is used up by the wrap that applies it. If it were added again at later
    // wraps, the pitch would climb two semitones per pass and miss the measurement above.
    EXPECT_FLOAT_EQ (rig.voice.reader.pendingLoopPitch, 0.0f);
}

// A rising ramp gives each frame its own value, so the held level tells which frame the reader
// stopped on.
TEST (SamplePlayback, Int16OneShotHoldsItsLastFrame)
{
    VoiceRig rig (44100.0f);
    std::vector<std::int16_t> ramp;
    for (int k = 0; k < 1000; ++k)
        ramp.push_back (static_cast<std::int16_t> (16 * k));
    const int s = rig.addSample (makeSampleInt16 (1, 44100, ramp));
    rig.setZones ({ zone (s, 60, 1000) });
    ASSERT_TRUE (rig.play (60, 100));
    const auto out = channel (rig.render (5000), 0);
    EXPECT_EQ (rig.voice.reader.stepCount, 0);
    // The frame before the last would read 15968 / 32768, lower by about 0.0005, which the
    // tolerance of 0.0001 in the final check still tells apart.
    const float held = out[3000];
    EXPECT_GT (held, 0.0f);
    for (int i = 1200; i < 5000; ++i)
        ASSERT_NEAR (out[static_cast<std::size_t> (i)], held, 1e-6f) << i;
    // The hold is the last frame: 15984 / 32768 through the gain.
    EXPECT_NEAR (held / (2.0f * rig.voice.outputGains.gainLeft), 15984.0f / 32768.0f, 1e-4f);
}

// The signal fades to zero because a one-shot holds its last frame: ending on a larger value would
// leave a constant level in the output, and the tail would not be quiet.
TEST (SamplePlayback, CompressedOneShotHoldsAndCountsAsStoppedOnceQuiet)
{
    VoiceRig rig (44100.0f);
    std::vector<float> signal;
    for (int k = 0; k < 25000; ++k)
        signal.push_back (static_cast<float> (0.5 * std::sin (6.283185307179586 * 0.01 * k) * (1.0 - k / 25000.0)));
    signal.back() = 0.0f;
    auto item = encodeCompressed ({ signal }, 44100, -1);
    item.bytes[0] = item.bytes[1] = item.bytes[2] = item.bytes[3] = 0; // not needed by the reader
    const int s = rig.addSample (item.bytes);
    rig.setZones ({ zone (s, 60, 25000) });
    ASSERT_TRUE (rig.play (60, 100));
    rig.render (26000);
    EXPECT_EQ (rig.voice.reader.stepCount, 0);
    const auto tail = channel (rig.render (20000), 0);
    EXPECT_LT (peak (tail, 10000, 20000), 1e-3f);
    EXPECT_LT (largestStep (tail, 0, 20000), 1e-3f);
    EXPECT_TRUE (rig.voice.isStoppedAndQuiet());
}

TEST (SamplePlayback, CompressedDecodesWhatTheEncoderMade)
{
    std::vector<float> signal;
    for (int k = 0; k < 30000; ++k)
        signal.push_back (
            static_cast<float> (0.4 * std::sin (0.031 * k) + 0.2 * std::sin (0.07 * k) + 0.02 * std::sin (0.2 * k)));
    // The step size adapts by one shift per frame, so start at a shift that suits the signal's steps.
    const auto item = encodeCompressed ({ signal }, 44100, -1, 12);
    // Coding is lossy, so the decoded frames are held to within 0.01 of the signal here, and
    // playback is compared below with item.decoded instead of the signal.
    for (int k = 0; k < 30000; ++k)
        ASSERT_NEAR (item.decoded[0][static_cast<std::size_t> (k)], signal[static_cast<std::size_t> (k)], 1e-2f) << k;

    // The same frames played from a float item go through the same chain.
    VoiceRig compressed (44100.0f), plain (44100.0f);
    compressed.setZones ({ zone (compressed.addSample (item.bytes), 60, 30000) });
    plain.setZones ({ zone (plain.addSample (makeSampleFloat (1, 44100, item.decoded[0])), 60, 30000) });
    ASSERT_TRUE (compressed.play (60, 100));
    ASSERT_TRUE (plain.play (60, 100));
    EXPECT_EQ (compressed.voice.renderKind, voice_kind::compressedMono);
    EXPECT_EQ (plain.voice.renderKind, voice_kind::floatMono);
    const auto a = compressed.render (29000);
    const auto b = plain.render (29000);
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::fabs (a[i] - b[i]));
    EXPECT_LT (worst, 1e-5f);
    // Two silent outputs would also match, so this makes sure that a tone was played.
    EXPECT_GT (peak (channel (a, 0), 0, 29000), 0.2f);
}

// The channels differ in frequency, level and sign, so swapped or mixed channels show up as a
// mismatch.
TEST (SamplePlayback, StereoCompressedDecodesBothChannels)
{
    std::vector<float> left, right;
    for (int k = 0; k < 20000; ++k)
    {
        left.push_back (static_cast<float> (0.5 * std::sin (0.05 * k)));
        right.push_back (static_cast<float> (-0.3 * std::sin (0.021 * k)));
    }
    // A 30000 Hz item on a 44100 Hz host moves about 0.68 source frames per output frame, so
    // values between frames are compared as well. The 25000 frames rendered use about 17000 of the
    // 20000.
    const auto item = encodeCompressed ({ left, right }, 30000, -1);
    VoiceRig compressed (44100.0f), plain (44100.0f);
    compressed.setZones ({ zone (compressed.addSample (item.bytes), 60, 20000) });
    std::vector<float> interleaved;
    for (int k = 0; k < 20000; ++k)
    {
        interleaved.push_back (item.decoded[0][static_cast<std::size_t> (k)]);
        interleaved.push_back (item.decoded[1][static_cast<std::size_t> (k)]);
    }
    plain.setZones ({ zone (plain.addSample (makeSampleFloat (2, 30000, interleaved)), 60, 20000) });
    ASSERT_TRUE (compressed.play (60, 100));
    ASSERT_TRUE (plain.play (60, 100));
    EXPECT_EQ (compressed.voice.renderKind, voice_kind::compressedStereo);
    EXPECT_EQ (plain.voice.renderKind, voice_kind::floatStereo);
    // Kind 20 runs the first filter stage only and kind 23 both; with the filter off both send 2 x input.
    const auto a = compressed.render (25000);
    const auto b = plain.render (25000);
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::fabs (a[i] - b[i]));
    EXPECT_LT (worst, 1e-5f);
}

TEST (SamplePlayback, StartOffsetOneStartsAtPointSixtyThree)
{
    struct Case
    {
        int channels, frames;
        int expectedPosition;
    };
    // Point 63: frame 63^2 x end / 4096, or 63 x (end >> 12) x 63 from 65536 frames on; 16-bit
    // positions are rounded down to an even number of words.
    for (const Case& c : { Case { 1, 10000, 9688 }, Case { 2, 10000, 2 * 9689 }, Case { 1, 70000, 67473 - 1 } })
    {
        VoiceRig rig (44100.0f);
        const int s = rig.addSample (makeSampleInt16 (c.channels, 44100, tone (c.frames, c.channels)));
        rig.setZones ({ zone (s, 60, c.frames) });
        rig.set (PartParameterId::startPoint, 1.0f); // "Sample Startpoint"
        ASSERT_TRUE (rig.play (60, 100));
        EXPECT_EQ (rig.voice.reader.position, c.expectedPosition) << c.channels << " channels, " << c.frames << " frames";
    }
}

TEST (SamplePlayback, CompressedStartPointLoadsItsDecoderState)
{
    std::vector<float> signal;
    for (int k = 0; k < 10000; ++k)
        signal.push_back (static_cast<float> (0.5 * std::sin (0.02 * k)));
    const auto item = encodeCompressed ({ signal }, 15000, -1);
    VoiceRig rig (44100.0f);
    rig.setZones ({ zone (rig.addSample (item.bytes), 60, 10000) });
    rig.set (PartParameterId::startPoint, 1.0f);
    ASSERT_TRUE (rig.play (60, 100));
    const int start = 63 * 63 * 10000 / 4096;
    EXPECT_EQ (rig.voice.reader.position, 1 * (start + 256) + 16);
    // The value loaded is that of the frame before the start, frame 9688, so that the reader's
    // first step from it leads to the start frame, 9689.
    EXPECT_NEAR (rig.voice.reader.value[0], item.decoded[0][static_cast<std::size_t> (start - 1)], 1e-6f);

    // Playback continues the signal from there: once both readers have read two frames, it matches a
    // float item that holds the frames from the start point on.
    VoiceRig plain (44100.0f);
    const std::vector<float> rest (item.decoded[0].begin() + start, item.decoded[0].end());
    plain.setZones ({ zone (plain.addSample (makeSampleFloat (1, 15000, rest)), 60, static_cast<int> (rest.size())) });
    ASSERT_TRUE (plain.play (60, 100));
    const auto a = rig.render (300);
    const auto b = plain.render (300);
    // The index counts interleaved values, so 20 is output frame 10, by which about 3.4 source
    // frames have gone by at 15000 / 44100 per output frame.
    for (std::size_t i = 20; i < a.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 1e-5f) << i;
    EXPECT_GT (peak (channel (a, 0), 10, 300), 0.05f);
}

TEST (SamplePlayback, ForceMonoPlaysTheLeftChannelOnly)
{
    VoiceRig rig (44100.0f);
    std::vector<std::int16_t> frames;
    for (int k = 0; k < 20000; ++k)
    {
        // With sound on the left and silence on the right, the stereo pass shows that the sides
        // stay apart, and the mono pass that the left is sent to both.
        frames.push_back (static_cast<std::int16_t> (10000.0 * std::sin (0.03 * k)));
        frames.push_back (0);
    }
    const int s = rig.addSample (makeSampleInt16 (2, 44100, frames));
    rig.setZones ({ zone (s, 60, 20000) });

    ASSERT_TRUE (rig.play (60, 100));
    EXPECT_EQ (rig.voice.renderKind, voice_kind::int16Stereo);
    const auto stereo = rig.render (10000);
    EXPECT_GT (peak (channel (stereo, 0), 1000, 10000), 0.2f);
    EXPECT_LT (peak (channel (stereo, 1), 1000, 10000), 1e-6f);

    rig.set (storedIdOf (PartDispatchId::forceMono), 1.0f); // "Force Mono"
    ASSERT_TRUE (rig.play (60, 100));
    EXPECT_EQ (rig.voice.renderKind, voice_kind::int16Mono);
    const auto mono = rig.render (10000);
    for (int i = 1000; i < 10000; ++i)
        ASSERT_FLOAT_EQ (mono[static_cast<std::size_t> (2 * i)], mono[static_cast<std::size_t> (2 * i + 1)]);
    EXPECT_GT (peak (channel (mono, 0), 1000, 10000), 0.2f);
}

TEST (SamplePlayback, RenderKindFollowsFormatChannelsFilterAndProgramType)
{
    std::vector<float> left (8000, 0.0f), right (8000, 0.0f);
    // At 10000 Hz these 8000 frames last 35280 output frames, inside the 40000 rendered for each
    // case below. A lower rate or a longer item would need a longer render to reach its end.
    const auto compressedMono = encodeCompressed ({ left }, 10000, -1).bytes;
    const auto compressedStereo = encodeCompressed ({ left, right }, 10000, -1).bytes;
    const auto int16Mono = makeSampleInt16 (1, 44100, std::vector<std::int16_t> (8000, 0));
    const auto int16Stereo = makeSampleInt16 (2, 44100, std::vector<std::int16_t> (16000, 0));
    const auto floatMono = makeSampleFloat (1, 44100, std::vector<float> (8000, 0.0f));
    const auto floatStereo = makeSampleFloat (2, 44100, std::vector<float> (16000, 0.0f));

    struct Case
    {
        const Bytes* item;
        int filterType;
        bool forceMono;
        int programType;
        int kind;
    };
    // Force mono turns a stereo item into the mono kind of its format: 20 becomes 16, 22 becomes
    // 17 and 23 becomes 18. Program types 11 and 13 lead to kind 24 with filter types 2 and 4,
    // while type 11 with filter type 1 keeps 19.
    const Case cases[] = {
        { &compressedMono, 0, false, 0, 2 },     { &compressedMono, 2, false, 0, 16 },
        { &compressedStereo, 1, false, 0, 19 },  { &compressedStereo, 3, false, 0, 19 },
        { &compressedStereo, 2, false, 0, 20 },  { &compressedStereo, 2, false, 11, 24 },
        { &compressedStereo, 4, false, 13, 24 }, { &compressedStereo, 1, false, 11, 19 },
        { &compressedStereo, 2, true, 0, 16 },   { &int16Mono, 1, false, 0, 17 },
        { &int16Stereo, 1, false, 0, 21 },       { &int16Stereo, 5, false, 0, 22 },
        { &int16Stereo, 5, true, 0, 17 },        { &floatMono, 0, false, 0, 18 },
        { &floatStereo, 0, false, 0, 23 },       { &floatStereo, 1, false, 0, 23 },
        { &floatStereo, 1, true, 0, 18 },
    };
    for (const Case& c : cases)
    {
        VoiceRig rig (44100.0f);
        rig.setZones ({ zone (rig.addSample (*c.item), 60, 8000) });
        // Filter type t is sent as (t + 0.5) / 15.9, the middle of its step: type 2 goes in as
        // 0.157 and scales back to 2.5, so float rounding cannot tip it to a neighbour.
        rig.set (PartParameterId::filterMode, (static_cast<float> (c.filterType) + 0.5f) / 15.9f);
        rig.set (storedIdOf (PartDispatchId::forceMono), c.forceMono ? 1.0f : 0.0f);
        rig.context.programType = c.programType;
        ASSERT_TRUE (rig.play (60, 100));
        EXPECT_EQ (rig.voice.renderKind, c.kind) << "filter " << c.filterType << " program type " << c.programType;
        rig.render (40000); // every kind renders to its end and stops there
        EXPECT_EQ (rig.voice.reader.stepCount, 0) << c.kind;
    }
}

TEST (SamplePlayback, StartDelayHoldsTheVoiceBackAcrossBlocks)
{
    VoiceRig rig (44100.0f);
    rig.setZones (
        { zone (rig.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (5000, 16384))), 60, 5000) });
    ASSERT_TRUE (rig.play (60, 100, 300));
    std::vector<float> bus (512, 0.0f);
    rig.voice.render (bus.data(), 256);
    EXPECT_EQ (peak (bus, 0, 512), 0.0f);
    // The delay runs on across blocks: 300 - 256 leaves 44 frames, which are the first 88
    // interleaved values of the next block.
    EXPECT_EQ (rig.voice.startDelay, 44);
    std::fill (bus.begin(), bus.end(), 0.0f);
    rig.voice.render (bus.data(), 256);
    EXPECT_EQ (peak (bus, 0, 88), 0.0f);
    EXPECT_GT (peak (bus, 100, 512), 0.0f);

    // A negative delay waits until the engine clears it.
    ASSERT_TRUE (rig.play (60, 100, -1));
    std::fill (bus.begin(), bus.end(), 0.0f);
    for (int i = 0; i < 10; ++i)
        rig.voice.render (bus.data(), 256);
    EXPECT_EQ (peak (bus, 0, 512), 0.0f);
    // Ten blocks have gone by and the voice is still waiting, so time alone does not start it;
    // setting the delay to zero does.
    EXPECT_LT (rig.voice.startDelay, 0);
    rig.voice.startDelay = 0;
    rig.voice.render (bus.data(), 256);
    EXPECT_GT (peak (bus, 0, 512), 0.0f);
}

TEST (SamplePlayback, ZoneLevelAndPanShapeTheOutput)
{
    VoiceRig rig (44100.0f);
    const int s = rig.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (20000, 16384)));
    ZoneListEntry z = zone (s, 60, 20000);
    z.levelFactor = 0.5f;
    z.panOffset = 0.5f; // hard right
    rig.setZones ({ z });
    ASSERT_TRUE (rig.play (60, 127));
    const auto out = rig.render (4000);
    EXPECT_LT (peak (channel (out, 0), 2000, 4000), 1e-6f);
    // level 1 x zone 0.5 x pan law (1 - 0.5 x 0.5858) x peak (1.08) x sustain 0.99 x 2 (filter off) x 0.5
    const float expected = 0.5f * (1.0f - 0.5f * 0.5858f) * 1.08f * 0.99f * 2.0f * 0.5f;
    // The product comes to about 0.378. Frames before 2000 are left out so that the attack is over
    // and the level rests at the sustain.
    EXPECT_NEAR (peak (channel (out, 1), 2000, 4000), expected, 1e-3f);
}

TEST (SamplePlayback, CrossfadeVoiceFadesOutAndFinishes)
{
    VoiceRig rig (44100.0f);
    std::vector<float> left (40000), right (40000);
    for (int k = 0; k < 40000; ++k)
        left[static_cast<std::size_t> (k)] = right[static_cast<std::size_t> (k)] = static_cast<float> (
            0.5 * std::sin (0.02 * k));
    // The loop covers the whole item, so the voice has data for the 48510 frames rendered up to
    // the checks, and silence at the end must come from the fade, not from running out of sample.
    rig.setZones ({ zone (rig.addSample (encodeCompressed ({ left, right }, 44100, 0).bytes), 60, 40000, 40000) });
    rig.context.programType = program_type::legato;
    ASSERT_TRUE (rig.play (60, 100));
    EXPECT_EQ (rig.voice.renderKind, voice_kind::compressedStereo);
    ASSERT_TRUE (rig.voice.links.crossfadeVariant);
    rig.render (4410);
    // Set by hand before release(), as no second voice plays here to take over; the call then has
    // to start a fade, seen as a negative rate.
    rig.voice.bookkeeping.crossfadeFlag = 1;
    rig.voice.bookkeeping.takeoverVelocity = 10;
    rig.voice.release();
    EXPECT_LT (rig.voice.fade.fadeRate, 0.0f);
    const auto out = channel (rig.render (44100), 0);
    EXPECT_EQ (rig.voice.reader.data, nullptr);
    EXPECT_EQ (peak (out, 43000, 44100), 0.0f);
    rig.render (64);
    EXPECT_EQ (rig.voice.state, voice_state::finished);
    EXPECT_TRUE (rig.voice.isSilentEnough());
}

namespace
{
// The 16-bit reader as moving on frame by frame reads it: value += slope, slope = next word - value, at the
// end a wrap back by the loop length or, for a one-shot, a stop on the last frame.
struct FrameByFrameReader
{
    const std::vector<std::int16_t>& words;
    int channels;
    // End and loop length count words and have to be multiples of the channel count, since the end
    // is found by position == end. A stereo loop of 1100 frames is 2200 here.
    int end;
    int loopLength;
    int position = 0;
    // Zero once a one-shot has stopped. The default reads channels, so channels must stay declared
    // before it.
    int step = channels;
    float value[2] = {}, slope[2] = {};
    float phase = 0.0f;

    // Moves on while the phase is above one, then interpolates. From the zero start at increment
    // 1.0 the phase goes 0, 1, 2, so the first two outputs are 0 and the third read takes the
    // first step and returns the first word.
    void read (float increment, float* frame)
    {
        float p = phase;
        // The comparison is strict: a phase of exactly one reads the end of the present segment
        // without moving on. With >= the position would run a frame ahead at whole increments.
        while (p > 1.0f)
        {
            p -= 1.0f;
            // The end is tested before the fetch, so the word at position end, which lies past the
            // data, is not read.
            if (position == end)
            {
                if (loopLength != 0)
                    position -= loopLength;
                else
                {
                    // Position is worked out from step before step becomes zero. The reader then
                    // fetches the last frame again, value lands on it and slope falls to zero,
                    // which is the hold.
                    position = end - step;
                    step = 0;
                }
            }
            for (int c = 0; c < channels; ++c)
            {
                // Slope is taken from the value just reached, not from the previous word, so
                // rounding errors do not pile up. The bit comparison depends on this order.
                value[c] += slope[c];
                slope[c] = static_cast<float> (words[static_cast<std::size_t> (position + c)]) / 32768.0f - value[c];
            }
            position += step;
        }
        for (int c = 0; c < channels; ++c)
            frame[c] = value[c] + slope[c] * p;
        phase = p + increment;
    }
};
} // namespace

// The 16-bit reader reads the same bits as the frame-by-frame algorithm, however many frames it moves on
// per output frame: at increments below one, of whole numbers and between them, across loop wraps and the
// end of a one-shot.
TEST (SamplePlayback, Int16ReaderReadsWhatTheFrameByFrameAlgorithmReads)
{
    struct Case
    {
        int channels;
        bool looped;
        float increment;
    };
    const Case cases[] = {
        { 1, true, 0.37f },  { 1, true, 1.0f },  { 1, true, 2.0f },  { 1, true, 2.5f },
        { 1, true, 3.999f }, { 1, true, 7.31f }, { 1, true, 16.0f }, { 1, false, 2.7f },
        { 2, true, 0.61f },  { 2, true, 2.33f }, { 2, true, 5.0f },  { 2, false, 3.3f },
    };
    // At increment 16.0 the 4000 reads cover about 64000 frames and wrap over fifty times. 1100 is
    // not a multiple of 16, so the wrap falls at different places within a read.
    constexpr int frames = 3000, loopFrames = 1100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels, increment " << c.increment
                                         << (c.looped ? ", looped" : ", one-shot"));
        const auto words = sineInt16 (frames, 0.0123, 0.7, c.channels);
        MorrowVoice voice;
        VoiceSampleReader& r = voice.reader;
        r.data = words.data();
        r.end = frames * c.channels;
        r.loopLength = c.looped ? loopFrames * c.channels : 0;
        r.stepCount = c.channels;
        // Built after the reader's fields are set, as it copies end and loop length from them.
        FrameByFrameReader expected { words, c.channels, r.end, r.loopLength };

        for (int n = 0; n < 4000; ++n)
        {
            float actual[2] = {}, wanted[2] = {};
            if (c.channels == 2)
                sample_reading::readFrame<sample_reading::Format::int16, 2> (voice, r, c.increment, actual);
            else
                sample_reading::readFrame<sample_reading::Format::int16, 1> (voice, r, c.increment, actual);
            expected.read (c.increment, wanted);
            // Compares bits, not values: a difference in the last place or in the sign of zero
            // fails.
            ASSERT_EQ (std::memcmp (actual, wanted, sizeof (float) * static_cast<std::size_t> (c.channels)), 0)
                << "frame " << n << ": " << actual[0] << " against " << wanted[0];
            ASSERT_EQ (r.position, expected.position) << "frame " << n;
        }
    }
}
