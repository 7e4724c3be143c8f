// Damaged zone lists and sample items play silence and never read outside their data; shared sample
// items are never written; a band that is off costs nothing.
#include "content/writer/ArchiveWriter.h"
#include "dsp/common/Random.h"
#include "engine/voices/VoiceInternals.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace voice_test;

namespace
{
Bytes int16Item (int frames, int channels = 1)
{
    return makeSampleInt16 (channels, 44100, sineInt16 (frames, 0.01, 0.5, channels));
}

// One way to spoil a good zone and a good item. The function gets both by reference, so one table
// can hold zone faults, item faults or a mixture.
struct Damage
{
    const char* what;
    std::function<void (ZoneListEntry&, Bytes&)> apply;
};

// Each case is bad data that a voice must treat as a missing sample.
const Damage silentCases[] = {
    { "sample index beyond the bank", [] (ZoneListEntry& z, Bytes&) { z.sampleIndex = 7; } },
    { "sample index 0", [] (ZoneListEntry& z, Bytes&) { z.sampleIndex = 0; } },
    { "negative zone end", [] (ZoneListEntry& z, Bytes&) { z.endFrame = -5; } },
    { "zone end 0", [] (ZoneListEntry& z, Bytes&) { z.endFrame = 0; } },
    { "negative loop", [] (ZoneListEntry& z, Bytes&) { z.loopLength = -100; } },
    { "loop longer than the zone", [] (ZoneListEntry& z, Bytes&) { z.loopLength = z.endFrame + 1; } },
    { "loop longer than the sample",
      [] (ZoneListEntry& z, Bytes&)
      {
          // The zone end is raised first, so that a loop of 5000 fits inside the zone. It is still
          // longer than the 4000 frames of the item, and so only the comparison with the sample
          // itself can reject it.
          z.endFrame = 1 << 30;
          z.loopLength = 5000;
      } },
    { "fine tune not a number", [] (ZoneListEntry& z, Bytes&) { z.fineTune = std::nanf (""); } },
    { "level factor infinite", [] (ZoneListEntry& z, Bytes&) { z.levelFactor = INFINITY; } },
    { "loop tune not a number", [] (ZoneListEntry& z, Bytes&) { z.loopTune = std::nanf (""); } },
    { "item shorter than its header", [] (ZoneListEntry&, Bytes& b) { b.resize (10); } },
    { "empty item", [] (ZoneListEntry&, Bytes& b) { b.clear(); } },
    { "frame count beyond the data", [] (ZoneListEntry&, Bytes& b) { setI32 (b, 4, 2000000); } },
    { "negative frame count", [] (ZoneListEntry&, Bytes& b) { setI32 (b, 4, -1); } },
    { "three channels", [] (ZoneListEntry&, Bytes& b) { b[12] = 3; } },
    { "no channels", [] (ZoneListEntry&, Bytes& b) { b[12] = 0; } },
    { "rate 0", [] (ZoneListEntry&, Bytes& b) { setI32 (b, 8, 0); } },
    { "negative rate", [] (ZoneListEntry&, Bytes& b) { setI32 (b, 8, -44100); } },
    { "data cut short", [] (ZoneListEntry&, Bytes& b) { b.resize (b.size() - 2); } },
};

// Looks at every value render returns, so sound in a single channel is enough to make the peak
// differ from 0.
float renderPeak (VoiceRig& rig, int frames)
{
    const auto out = rig.render (frames);
    float largest = 0.0f;
    for (float x : out)
        largest = std::max (largest, std::fabs (x));
    return largest;
}
} // namespace

TEST (DamagedContent, BadZonesAndInt16HeadersPlaySilence)
{
    for (const Damage& d : silentCases)
    {
        // A fixed seed gives each case the same random numbers, so a failure repeats and does not
        // depend on the cases before it.
        seedRandom (3);
        VoiceRig rig (44100.0f);
        Bytes item = int16Item (4000);
        // A sound zone to start from: sample 1, key 60, end 4000, loop 2000. Sample numbers start
        // at 1, which is why 0 is among the bad ones.
        ZoneListEntry z = zone (1, 60, 4000, 2000);
        // The damage has to come before addSample and setZones, which take the finished item and
        // zone.
        d.apply (z, item);
        rig.addSample (item);
        rig.setZones ({ z });
        EXPECT_FALSE (rig.play (60, 100)) << d.what;
        // Compared with exactly 0: the note was refused, so not even a quiet residue is allowed.
        // The 9000 frames go past twice the item's length.
        EXPECT_EQ (renderPeak (rig, 9000), 0.0f) << d.what;
        EXPECT_TRUE (rig.voice.isStoppedAndQuiet()) << d.what;
    }
}

TEST (DamagedContent, BadCompressedHeadersPlaySilence)
{
    // The compressed header uses the same offsets for other fields than the 16-bit one, hence a
    // list of its own. A cut to 16 + 100 bytes ends inside the 256 bytes that follow the 16-byte
    // header, before any step data.
    const Damage compressedCases[] = {
        { "no room for the start-point table", [] (ZoneListEntry&, Bytes& b) { b.resize (16 + 100); } },
        { "lengths beyond the data", [] (ZoneListEntry&, Bytes& b) { setI32 (b, 8, 1000000); } },
        { "rate and length both 0",
          [] (ZoneListEntry&, Bytes& b)
          {
              setI32 (b, 4, 0);
              setI32 (b, 8, 0);
          } },
        { "step bytes cut short", [] (ZoneListEntry&, Bytes& b) { b.resize (b.size() - 1); } },
        { "negative length", [] (ZoneListEntry&, Bytes& b) { setI32 (b, 4, -7); } },
    };
    for (const Damage& d : compressedCases)
    {
        VoiceRig rig (44100.0f);
        Bytes item = compressedItem (3000);
        ZoneListEntry z = zone (1, 60, 3000);
        d.apply (z, item);
        rig.addSample (item);
        rig.setZones ({ z });
        EXPECT_FALSE (rig.play (60, 100)) << d.what;
        EXPECT_EQ (renderPeak (rig, 20000), 0.0f) << d.what;
    }
}

// A zone end that is too large is not treated as a missing sample: the note starts and is limited
// to the frames that exist, for both item formats.
TEST (DamagedContent, ZoneEndBeyondTheSampleStopsAtTheSampleEnd)
{
    for (bool compressed : { false, true })
    {
        VoiceRig rig (44100.0f);
        rig.addSample (compressed ? compressedItem (3000) : int16Item (3000));
        rig.setZones ({ zone (1, 60, 1 << 30) });
        rig.set (PartParameterId::startPoint, 1.0f); // start point 63 of the claimed end must still lie inside the sample
        ASSERT_TRUE (rig.play (60, 100));
        // The start position has to be strictly below the end, since a reader that starts at the
        // end has nothing left to read.
        EXPECT_LT (rig.voice.reader.position, rig.voice.reader.end);
        rig.render (40000);
        // A step count of 0 means that the reader holds. The 40000 frames are far more than the
        // 3000 in the item, so it must have met the real end and not run on toward the claimed
        // one.
        EXPECT_EQ (rig.voice.reader.stepCount, 0);
    }
}

TEST (DamagedContent, TruncatedZoneListsFindNothing)
{
    VoiceRig rig (44100.0f);
    rig.addSample (int16Item (1000));
    // Replaces the zone block directly, because setZones would build a well-formed list.
    rig.content.zones = makeBlock (Bytes (30, 0xFF));
    EXPECT_FALSE (rig.play (60, 100));
    EXPECT_EQ (renderPeak (rig, 1000), 0.0f);
}

TEST (DamagedContent, WildDecoderStatesStayInsideTheItem)
{
    // Valid lengths, but every step byte and start state at its extreme.
    for (std::uint8_t fill : { std::uint8_t (0), std::uint8_t (255), std::uint8_t (127), std::uint8_t (128) })
    {
        VoiceRig rig (44100.0f);
        Bytes item = compressedItem (3000);
        // Writing starts at byte 14, which leaves the lengths at offsets 4 and 8 valid. The item
        // is therefore accepted, and the decoder itself has to keep such data in bounds. As signed
        // bytes the four fills are 0, -1, 127 and -128.
        std::fill (item.begin() + 14, item.end(), fill);
        rig.addSample (item);
        // The loop is as long as the zone, so the reader keeps running and returns to the start
        // state instead of stopping at the end.
        rig.setZones ({ zone (1, 60, 3000, 3000) });
        rig.set (PartParameterId::startPoint, 0.7f);
        ASSERT_TRUE (rig.play (60, 100));
        rig.render (30000);
        // The step data begins after the 16-byte header and the 256-byte start-point table, so a
        // reader below 272 would be decoding the table as sound.
        EXPECT_GE (rig.voice.reader.position, 16 + 256);
        EXPECT_LE (rig.voice.reader.position, rig.voice.reader.end);
        // Whatever the data did, the voice recovers its filter instead of sticking at infinity.
        const auto out = rig.render (4096);
        for (float x : out)
            ASSERT_FALSE (std::isnan (x)) << int (fill);
    }
}

// A filter, EQ, gain or reader state that went NaN, infinite or so large that the states' sum leaves the
// float range starts again from silence at the next control update, and the voice plays on at its level.
TEST (DamagedContent, AVoiceWhoseStatesWentBadStartsAgainFromSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each case writes a bad value straight into a running voice. The pair of 3.0e38 is special:
    // each is a finite float, but their sum of 6.0e38 is above the largest float, about 3.4e38, so
    // a check that adds the states catches it as infinite.
    const struct
    {
        const char* name;
        std::function<void (MorrowVoice&)> spoil;
        bool secondEqBandOn = false;
    } cases[] = {
        { "a NaN low-pass", [&] (MorrowVoice& v) { v.filter[0].low = nan; } },
        { "an infinite second-stage band-pass", [&] (MorrowVoice& v) { v.filter[0].band2 = -inf; } },
        { "a right channel's high-pass", [&] (MorrowVoice& v) { v.filter[1].high = inf; } },
        { "two states summing beyond the float range",
          [] (MorrowVoice& v) { v.filter[0].low = v.filter[1].previous = 3.0e38f; } },
        { "a NaN state of an EQ band that is on", [&] (MorrowVoice& v) { v.inserts.eqFilter[1][0].w2 = nan; }, true },
        // Nothing reads the states of a band that is off for the note: the voice plays on.
        { "a NaN state of an EQ band that is off", [&] (MorrowVoice& v) { v.inserts.eqFilter[1][0].w2 = nan; } },
        { "an infinite gain", [&] (MorrowVoice& v) { v.outputGains.gainRight = inf; } },
        { "a NaN reader slope", [&] (MorrowVoice& v) { v.reader.slope[0] = nan; } },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig (44100.0f);
        rig.setZones ({ zone (rig.addSample (int16Item (4000)), 60, 4000, 4000) });
        rig.set (103, 2.5f / 15.9f); // "Low 12"
        rig.set (106, 0.6f);
        rig.set (PartParameterId::eq2On, c.secondEqBandOn ? 1.0f : 0.0f);
        rig.set (PartParameterId::eq2Gain, 0.5f); // 0 dB: the band is on but flat
        rig.set (PartParameterId::eq2MasterGain, 0.5f); // 0 dB
        ASSERT_TRUE (rig.play (60, 100)) << c.name;
        // Confirms the setup before anything is spoiled: a band that is off has the empty hook, so
        // its states are not processed and a NaN there has to be harmless.
        ASSERT_EQ (rig.voice.inserts.eq2Hook != &voice_detail::doNothing, c.secondEqBandOn) << c.name;
        const auto before = channel (rig.render (8820), 0);
        // The level is taken from the second half, after the onset, and serves as the yardstick
        // for the recovered voice.
        const float level = peak (before, 4410, 8820);
        ASSERT_GT (level, 0.05f) << c.name;

        c.spoil (rig.voice);
        const auto after = channel (rig.render (8820), 0);
        // The states are checked at control updates, so bad output may last until the next one.
        // The first two update periods are left out, and every frame after them must be finite.
        for (std::size_t i = 2 * MorrowVoice::ticksPerUpdate; i < after.size(); ++i)
            ASSERT_TRUE (std::isfinite (after[i])) << c.name << " at frame " << i;
        // A window of a quarter to four times the old level, about 12 dB either way. It rules out
        // a voice that stays silent after its reset as well as one that comes back far too loud.
        EXPECT_GT (peak (after, 4410, 8820), 0.25f * level) << c.name;
        EXPECT_LT (peak (after, 4410, 8820), 4.0f * level) << c.name;
    }
}

TEST (SharedSampleItems, PlayingNeverWritesTheItem)
{
    VoiceRig rig (44100.0f);
    Bytes item = compressedItem (3000);
    // Gives the first four bytes a known value other than 0, so that a player using them as
    // scratch space or clearing them would show in the comparison below.
    item[0] = item[1] = item[2] = item[3] = 7;
    const int s = rig.addSample (item);
    rig.setZones ({ zone (s, 60, 3000) });
    ASSERT_TRUE (rig.play (60, 100));
    rig.render (20000); // past the end: the reader holds with a zero step
    EXPECT_EQ (toBytes (*rig.content.samples[0]), item);
}

TEST (VoicePath, EqBiquadsAreNotRedesignedWhileTheBandIsOff)
{
    VoiceRig rig (44100.0f);
    rig.setZones ({ zone (rig.addSample (int16Item (5000)), 60, 5000, 5000) });
    rig.set (PartParameterId::eq1Frequency, 0.3f); // band 1 frequency, band left off
    ASSERT_TRUE (rig.play (60, 100));
    rig.render (4096);
    // A value of -1 lies outside the setting's range and means that no design has been made. With
    // b0 still at 1, the coefficients are those the filter started with.
    EXPECT_FLOAT_EQ (rig.voice.inserts.eq[0].designedFrequency, -1.0f);
    EXPECT_FLOAT_EQ (rig.voice.inserts.eqFilter[0][0].b0, 1.0f);

    rig.set (PartParameterId::eq1On, 1.0f); // on from the next note
    ASSERT_TRUE (rig.play (60, 100));
    // Checked before any frame is rendered: the design has to happen when the note starts, or the
    // first frames would run with undesigned coefficients.
    EXPECT_FLOAT_EQ (rig.voice.inserts.eq[0].designedFrequency, 0.3f);
    rig.render (4096);
    EXPECT_FLOAT_EQ (rig.voice.inserts.eq[0].designedFrequency, 0.3f); // nothing moved: no redesign needed
    rig.set (PartParameterId::eq1Frequency, 0.6f);
    rig.render (4096);
    // Only the direction is checked, because the setting moves gradually and need not have reached
    // 0.6 after 4096 frames.
    EXPECT_GT (rig.voice.inserts.eq[0].designedFrequency, 0.3f); // gliding toward 0.6
}
