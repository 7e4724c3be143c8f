// Shared helpers: LFO shapes and rates, the synced LFO's division fade, one-pole tables, soft knee,
// oversampled low-pass, ring delay line, block guard.
#include "ModuleTestSupport.h"

#include "catalogue/modules/ModuleHelpers.h"

using namespace vantor::test;

namespace
{
TEST (ModuleShapes, SineAndTriangleAtTheirLandmarks)
{
    // Compared exactly: sin (pi) computed in floating point is not quite zero, so the shape has to
    // give the landmark values themselves.
    EXPECT_EQ (moduleSineShape (0.25f), 1.0f);
    EXPECT_EQ (moduleSineShape (0.5f), 0.0f);
    EXPECT_EQ (moduleSineShape (1.25f), 1.0f);
    EXPECT_EQ (moduleSineShape (-0.25f), -1.0f);
    // -0.1 * 1024 is -102.4, which truncates toward zero to -102, and 1024 - 102 gives 922.
    // Wrapping the phase to 0.9 first would give 921.
    EXPECT_EQ (moduleShapeIndex (-0.1f), 922);
    EXPECT_FLOAT_EQ (moduleTriangleShape (0.25f), 1024.0f / 1025.0f);
    // 0.999 * 1024 is 1022.98, so this reads entry 1022, one step of 4/1025 before the last entry.
    EXPECT_FLOAT_EQ (moduleTriangleShape (0.999f), -16.0f / 1025.0f);
    EXPECT_FLOAT_EQ (moduleTriangleTable[1023], -12.0f / 1025.0f);
}

TEST (ModuleShapes, FarOffAndBrokenPhasesStayInsideTheTable)
{
    // Scaled by 1024, these phases do not fit a 32-bit integer, and converting such a float
    // directly is undefined in C++.
    for (const float phase : { 3.0e9f, -3.0e9f, 1.0e30f, -1.0e30f, NAN, INFINITY, -INFINITY })
    {
        const int index = moduleShapeIndex (phase);
        EXPECT_GE (index, 0) << phase;
        EXPECT_LT (index, 1024) << phase;
    }
    EXPECT_EQ (moduleShapeIndex (1000.25f), 256); // whole cycles fall away
}

TEST (ModuleLfoRate, TheRateCurveRisesAndStaysInsideTheTable)
{
    // Starting at 0 makes the first pass demand a positive increment. Increments are cycles per
    // frame, so the factor 44100 below turns them into hertz.
    float previous = 0.0f;
    for (int percent = 0; percent <= 100; percent += 5)
    {
        const float increment = lfoRateIncrement (percent * 0.01f, 0.65f);
        EXPECT_GT (increment, previous) << percent;
        previous = increment;
    }
    EXPECT_LT (previous * 44100.0f, 30.0f); // the fastest tremolo stays below 30 Hz
    EXPECT_GT (lfoRateIncrement (0.0f, 0.65f) * 44100.0f, 0.1f); // the slowest still moves
    EXPECT_EQ (lfoRateIncrement (NAN, 0.5f), lfoRateIncrement (0.0f, 0.5f));
    EXPECT_EQ (lfoRateIncrement (50.0f, 0.65f), lfoRateIncrement (666.0f / (0.65f * 1024.0f), 1.0f));
}

TEST (SyncedLfo, ADivisionChangeFadesOverAHundredBlocks)
{
    TempoSyncBlock sync {};
    sync.divisionPhase[9] = 0.25f; // sine 1
    sync.divisionPhase[12] = 0.75f; // sine -1
    SyncedLfoState lfo {};
    resetSyncedLfo (lfo, 9.0f, moduleSineShape);
    requestSyncedDivision (lfo, 12.0f);

    // The state advances once per block, before that block is read. The first advance after the
    // request still leaves the new division at weight 0.
    advanceSyncedLfo (lfo);
    EXPECT_EQ (readSyncedLfo (sync, lfo, 0.0f), 1.0f); // the block of the change: division 9 alone
    advanceSyncedLfo (lfo);
    EXPECT_NEAR (readSyncedLfo (sync, lfo, 0.0f), 0.99f - 0.01f, 1.0e-5f);
    // Two advances are done and these 98 make 100. At one percent a block the mix then stands near
    // 0.01 - 0.99 = -0.98.
    for (int block = 2; block < 100; ++block)
        advanceSyncedLfo (lfo);
    EXPECT_NE (readSyncedLfo (sync, lfo, 0.0f), -1.0f); // block 99 still mixes
    advanceSyncedLfo (lfo); // block 100 after the change
    // Compared exactly: once the fade is over, the old division may not leave even a rounding
    // remainder.
    EXPECT_EQ (readSyncedLfo (sync, lfo, 0.0f), -1.0f);
    EXPECT_EQ (lfo.currentDivision, 12);
}

TEST (SyncedLfo, DivisionsOutsideTheTableAreKeptInside)
{
    EXPECT_EQ (tempoDivisionOf (1.0e9f), 15);
    EXPECT_EQ (tempoDivisionOf (-4.0f), 0);
    EXPECT_EQ (tempoDivisionOf (NAN), 0);
    EXPECT_EQ (tempoDivisionOf (12.7f), 12);
}

TEST (OnePoleTables, CoefficientsOfTheirFrequencies)
{
    float out[2];
    // For a one-pole low-pass that is 3 dB down at this frequency, w = 2 pi * 360.09201 / 44100 =
    // 0.0513 and c = 2 - cos (w) = 1.001316; c - sqrt (c * c - 1) then comes to 0.95.
    const float in[2] = { 360.09201f, 0.0f };
    onePoleCoefficients (out, in, 2);
    EXPECT_NEAR (out[0], 0.95f, 1.0e-6f);
    EXPECT_EQ (out[1], 1.0f);
    const OnePoleTables& t = onePoleTables();
    EXPECT_NEAR (t.f[1], 0.999430f, 2.0e-6f);
    EXPECT_NEAR (t.b[1], 0.8672f, 1.0e-4f);
}

TEST (SoftKnee, TheCurveJoinsBothLines)
{
    SoftKnee knee;
    setSoftKnee (knee, 0.25f, 0.001f, 0.0125f);
    const auto curve = [&knee] (float x) { return knee.kneeA * x * x + knee.kneeB * x + knee.kneeC; };
    EXPECT_NEAR (curve (knee.kneeLow), knee.kneeLow, 1.0e-5f);
    EXPECT_NEAR (2.0f * knee.kneeA * knee.kneeLow + knee.kneeB, 1.0f, 1.0e-4f);
    EXPECT_NEAR (2.0f * knee.kneeA * knee.kneeHigh + knee.kneeB, 0.001f, 1.0e-4f);
    // The knee reaches 0.0125 to each side of 0.25, so it is 0.025 wide. At its centre the curve
    // lies 0.999 * 0.025 / 8 = 0.003122 below the input.
    EXPECT_NEAR (curve (0.25f), 0.24687803f, 1.0e-5f);
}

TEST (OversampledLowpass, AConstantInputSettlesToItself)
{
    const OversampledLowpassCoefficients c = designOversampledLowpass (16000.0f);
    OversampledLowpassState s {};
    float block[256];
    for (int round = 0; round < 40; ++round)
    {
        // The filter overwrites its input, so the constant is written again each round while the
        // state carries on settling.
        std::fill (std::begin (block), std::end (block), 0.3f);
        runOversampledLowpass (c, s, block);
    }
    for (float x : block)
        EXPECT_NEAR (x, 0.3f, 1.0e-5f);
    EXPECT_EQ (designOversampledLowpass (1.0e9f).g, designOversampledLowpass (22050.0f).g);
}

// The low-pass as it ran before both channels went side by side: one channel, state in memory.
void referenceOversampledLowpass (const OversampledLowpassCoefficients& c, OversampledLowpassState& s, float* block)
{
    // Adding and subtracting the guard rounds tiny values to the float spacing near 1e-18, about
    // 1e-25, so a decaying state reaches exact zero instead of lingering in denormals. The
    // parentheses matter: regrouping the sum would cancel the guard.
    constexpr float guard = 1.0e-18f;
    // Subsample k of frame n lies at 64 * k + n, so the four subsamples of a frame are 64 floats
    // apart. Time runs through k first, and the state depends on that order, so the loops cannot
    // be swapped.
    for (int n = 0; n < moduleBlockFrames; ++n)
        for (int k = 0; k < 4; ++k)
        {
            float& sample = block[moduleBlockFrames * k + n];
            const float x = sample;
            const float oldBand1 = s.band1;
            const float oldLow1 = s.low1;
            s.low1 = oldLow1 + c.g * oldBand1;
            s.band1 = ((c.a * oldBand1 + guard) - guard) - c.b * (((oldLow1 + x) + guard) - guard);
            const float oldBand2 = s.band2;
            const float oldLow2 = s.low2;
            s.low2 = oldLow2 + c.g * oldBand2;
            // The second stage takes the new low1, not oldLow1. With a constant 0.3 the bands rest
            // at 0 when low1 = -0.3 and low2 = low1, which is why the output is negated.
            s.band2 = ((c.a * oldBand2 + guard) - guard) - c.b * (((oldLow2 - s.low1) + guard) - guard);
            sample = -s.low2;
        }
}

TEST (OversampledLowpass, BothChannelsTogetherGiveWhatEachGaveAlone)
{
    // Noise with loud and tiny stretches (where the guard flushes), over many blocks: each channel of the
    // pair matches the one-channel form and the old loop; the difference must stay below -90 dB, and is 0.
    const OversampledLowpassCoefficients c = designOversampledLowpass (16000.0f);
    OversampledLowpassState pairLeft {}, pairRight {}, single {}, reference {}, referenceLeft {};
    std::uint32_t seed = 99u;
    double difference = 0.0, level = 0.0;
    for (int round = 0; round < 64; ++round)
    {
        float left[256], right[256], alone[256], old[256], oldLeft[256];
        const float scale = round % 8 == 7 ? 1.0e-20f : 1.0f;
        for (int i = 0; i < 256; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and map to -1 up to just below 1.
            left[i] = scale * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
            seed = seed * 1664525u + 1013904223u;
            right[i] = scale * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
            // All the filters work in place, so the copies have to be taken before the first call.
            alone[i] = old[i] = right[i];
            oldLeft[i] = left[i];
        }
        runOversampledLowpassPair (c, pairLeft, left, pairRight, right);
        runOversampledLowpass (c, single, alone);
        referenceOversampledLowpass (c, reference, old);
        referenceOversampledLowpass (c, referenceLeft, oldLeft);
        for (int i = 0; i < 256; ++i)
        {
            difference = std::max (difference, static_cast<double> (std::fabs (left[i] - oldLeft[i])));
            difference = std::max (difference, static_cast<double> (std::fabs (right[i] - old[i])));
            difference = std::max (difference, static_cast<double> (std::fabs (alone[i] - old[i])));
            level = std::max (level, static_cast<double> (std::fabs (old[i])));
        }
    }
    // Without a real output level, silence from every form would pass the comparison.
    EXPECT_GT (level, 0.1);
    EXPECT_LT (difference, level * 3.16e-5); // -90 dB
    EXPECT_EQ (difference, 0.0);
}

TEST (RingDelayLine, UnwrittenPositionsReadAsSilence)
{
    std::vector<float> storage (16384, 7.0f); // old audio the reset does not clear
    RingDelayLine line;
    resetDelayLine (line, storage.data(), 16384);
    EXPECT_EQ (readDelayTap (line, 100.0f), 0.0f);
    writeDelaySample (line, 0.8f);
    // Delay 1 is the newest sample and delay 0 the slot to be written next. Halfway between them,
    // 0.5 * 0.8 + 0.5 * 0 = 0.4; the stale 7 in the unwritten slot must not leak in.
    EXPECT_FLOAT_EQ (readDelayTap (line, 0.5f), 0.4f);
    for (int i = 1; i < 100; ++i)
    {
        EXPECT_EQ (readDelayTap (line, 100.0f), 0.0f) << i;
        writeDelaySample (line, 0.0f);
    }
    EXPECT_FLOAT_EQ (readDelayTap (line, 100.0f), 0.8f);
}

TEST (RingDelayLine, DelaysOutsideTheLineAreKeptInside)
{
    std::vector<float> storage (1024, 0.0f);
    RingDelayLine line;
    resetDelayLine (line, storage.data(), 1024);
    // 2000 writes go round the 1024 slots nearly twice, so no slot counts as unwritten.
    for (int i = 0; i < 2000; ++i)
        writeDelaySample (line, 1.0f);
    for (const float delay : { 1.0e12f, -1.0e12f, NAN, INFINITY, -INFINITY })
    {
        // The line holds only ones: a read inside it gives at most 1.
        const float v = readDelayTap (line, delay);
        // Both comparisons are false for NaN, so a NaN read fails too.
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << delay << " read " << v;
    }
}

TEST (ModuleBlockGuard, BrokenSamplesEnterAsSilence)
{
    ModuleBlock block {};
    block[0] = NAN;
    block[1] = INFINITY;
    block[2] = -INFINITY;
    // A finite sample that is too large is limited to 1e6, not silenced.
    block[3] = 1.0e9f;
    block[4] = -0.25f;
    guardModuleBlock (block.data());
    EXPECT_EQ (block[0], 0.0f);
    EXPECT_EQ (block[1], 0.0f);
    EXPECT_EQ (block[2], 0.0f);
    EXPECT_EQ (block[3], 1.0e6f);
    EXPECT_EQ (block[4], -0.25f);
}
} // namespace
