// The delay modules' lines, reads, fades and shared laws, and the soft clipper in their loops.
#include "ModuleTestSupport.h"

#include "catalogue/modules/DelayLines.h"
#include "catalogue/modules/ShapingCurves.h"

#include <memory>

using namespace vantor::test;

namespace
{
// A short delay line on the heap with its samples. The reference is bound to the storage, so
// storage must stay declared before line, because members are initialised in declaration order.
struct Line
{
    std::unique_ptr<DelayLineStorage<shortDelayLineSize>> storage =
        std::make_unique<DelayLineStorage<shortDelayLineSize>>();
    RingDelayLine& line = storage->line;

    Line()
    {
        // The line is filled with a recognisable value before the reset, so a read that reaches
        // stale samples returns 9 instead of silence.
        std::fill (std::begin (storage->samples), std::end (storage->samples), 9.0f); // old audio
        storage->reset();
    }

    // Writes one block of 64 rising values, so that a value read back tells which sample it came
    // from.
    void writeRamp (float first)
    {
        float x[64];
        for (int j = 0; j < 64; ++j)
            x[j] = first + static_cast<float> (j);
        writeDelayLineBlock (line, x);
    }
};

// After the ramp 1 to 64, a sample read at index 0 with delay d returns 65 - d, and a block read
// starts at 66 - d. Fractions interpolate between neighbours: 10.25 gives 54.75 and 55.75.
TEST (DelayLine, SampleAndBlockReadsDifferByOneSample)
{
    Line l;
    l.writeRamp (1.0f); // 1, 2, ..., 64
    EXPECT_EQ (readDelayLineSample (l.line, 0, 64.0f), 1.0f);
    EXPECT_EQ (readDelayLineSample (l.line, 0, 1.0f), 64.0f);
    float out[64];
    readDelayLineBlock (l.line, out, 65.0f);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_FLOAT_EQ (readDelayLineSample (l.line, 0, 10.25f), 0.75f * 55.0f + 0.25f * 54.0f);
    readDelayLineBlock (l.line, out, 10.25f);
    EXPECT_FLOAT_EQ (out[0], 0.75f * 56.0f + 0.25f * 55.0f);
}

TEST (DelayLine, AfterAResetEverythingNotYetWrittenReadsAsSilence)
{
    Line l;
    for (int j = 0; j < 64; ++j)
        EXPECT_EQ (readDelayLineSample (l.line, j, 100.0f), 0.0f);
    for (int block = 0; block < 10; ++block)
        l.writeRamp (1.0f);
    // Each block lowers validFrom by its 64 samples, so ten blocks leave it 640 below the line's
    // size.
    EXPECT_EQ (l.line.validFrom, shortDelayLineSize - 640);
    for (int block = 10; block < 8200; ++block)
        l.writeRamp (1.0f);
    // Once the whole line has been written the boundary must rest at 0 and not go on falling with
    // further blocks.
    EXPECT_EQ (l.line.validFrom, 0);
}

TEST (DelayLine, BrokenOrFarOffDelaysStayInsideTheLine)
{
    Line l;
    for (int block = 0; block < 4; ++block)
        l.writeRamp (1.0f);
    float out[64];
    for (const float delay : { NAN, INFINITY, -INFINITY, 1.0e12f, -1.0e12f, 3.0e9f })
    {
        // The line holds 1 to 64: any read inside it lies between them.
        const float sample = readDelayLineSample (l.line, 5, delay);
        // Written as two comparisons so that a NaN result fails as well. Zero is allowed because
        // the unwritten part of the line reads as silence.
        EXPECT_TRUE (sample >= 0.0f && sample <= 64.0f) << delay << " read " << sample;
        readDelayLineBlock (l.line, out, delay);
        for (const float v : out)
            EXPECT_TRUE (v >= 0.0f && v <= 64.0f) << delay << " read " << v;
    }
}

TEST (DelayTimeFade, ANewTimeIsTakenOneBlockAfterItIsSeen)
{
    DelayTimeFade fade;
    setDelayTimeFade (fade, 4410.0f);
    requestDelayTime (fade, 8820.0f);
    // The first advance only notices the request: this block still plays the old time at full
    // weight.
    advanceDelayTimeFade (fade); // block k
    EXPECT_EQ (fade.currentTime, 4410.0f);
    EXPECT_EQ (fade.fadeWeight, 1.0f);
    advanceDelayTimeFade (fade); // block k + 1
    EXPECT_EQ (fade.currentTime, 8820.0f);
    EXPECT_EQ (fade.nextTime, 8820.0f);
    EXPECT_EQ (fade.fadeIdle, 1.0f);
    // A NaN request is dropped and the previous one stays in force.
    requestDelayTime (fade, NAN);
    EXPECT_EQ (fade.requestedTime, 8820.0f);
}

TEST (DelayTimeFade, AFadingReadMixesBothTimes)
{
    Line l;
    for (int block = 0; block < 4; ++block)
        l.writeRamp (1.0f + 64.0f * block);
    // The weight of 0.3 belongs to the read at 51 samples and the remaining 0.7 to the one at 101.
    // With 1 to 256 in the line the first output is 0.3 * 207 + 0.7 * 157 = 172.
    DelayTimeFade fade { 101.0f, 51.0f, 101.0f, 0.3f, 0.0f };
    float mixed[64];
    float a[64];
    float b[64];
    readDelayLineFaded (l.line, mixed, fade);
    readDelayLineBlock (l.line, a, 51.0f);
    readDelayLineBlock (l.line, b, 101.0f);
    for (int j = 0; j < 64; ++j)
        EXPECT_FLOAT_EQ (mixed[j], 0.3f * a[j] + 0.7f * b[j]);
}

TEST (DelayLaws, DampingAndRamp)
{
    EXPECT_EQ (dampingPosition (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (dampingPosition (0.0f), 0.6911337f);
    EXPECT_FLOAT_EQ (dampingPosition (0.5f), 0.84206009f);
    // The coefficient falls as its argument rises, and the glide threshold is crossed between 0.96
    // and 0.97.
    EXPECT_GT (rampCoefficient (0.96f), rampGlideThreshold);
    EXPECT_LE (rampCoefficient (0.97f), rampGlideThreshold);
}

TEST (DelayLaws, DivisionLengthsFromTheCallerAreKeptUsable)
{
    // Zero-initialised on purpose: the last check relies on division 15 being 0.
    TempoSyncBlock sync {};
    sync.divisionDelaySamples[9] = 22050.0f;
    EXPECT_EQ (divisionDelayLength (sync, 9.0f, longDelayLineSize, 1000.0f), 22050.0f);
    sync.divisionDelaySamples[9] = NAN;
    EXPECT_EQ (divisionDelayLength (sync, 9.0f, longDelayLineSize, 1000.0f), 1000.0f);
    // The fallback counts only when the table entry is NaN, so a broken fallback does no harm
    // beside a good entry.
    EXPECT_EQ (divisionDelayLength (sync, 9.0f, longDelayLineSize, NAN), 22050.0f);
    sync.divisionDelaySamples[9] = -5.0f;
    // Finite but unusable lengths are clamped instead of replaced by the fallback. The lower limit
    // of 65 is the delay at which a block read starts at the first sample of the block written
    // last.
    EXPECT_EQ (divisionDelayLength (sync, 9.0f, longDelayLineSize, 1000.0f), 65.0f);
    sync.divisionDelaySamples[9] = 1.0e30f;
    EXPECT_EQ (divisionDelayLength (sync, 9.0f, longDelayLineSize, 1000.0f), static_cast<float> (longDelayLineSize - 2));
    EXPECT_EQ (divisionDelayLength (sync, 1.0e9f, longDelayLineSize, 1000.0f), 65.0f); // division 15, unset
}

TEST (AsymmetricSoftClip, TheCurveAtItsLandmarks)
{
    // The curve is the identity up to at least 0.75 above zero and 0.65 below, then bends towards
    // 0.95 on either side. Far out it keeps a slight slope, 0.95 + 0.0001 x: 2 gives 0.9502 and 10
    // gives 0.951.
    const std::pair<float, float> cases[] = {
        { 0.5f, 0.5f },           { 0.75f, 0.75f },    { 1.0f, 0.92188275f }, { 1.15f, 0.95001984f },
        { 2.0f, 0.9502f },        { 10.0f, 0.951f },   { -0.65f, -0.65f },    { -1.0f, -0.8979268f },
        { -1.25f, -0.95002997f }, { -2.0f, -0.9502f }, { 5.0e-17f, 0.0f },
    };
    for (const auto& [in, out] : cases)
        EXPECT_NEAR (asymmetricSoftClip (in), out, 2.0e-6f) << in;
}
} // namespace
