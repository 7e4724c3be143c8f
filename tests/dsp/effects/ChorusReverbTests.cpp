// What is special to the chorus + reverb: the chorus's two read points sweeping in opposite directions, the
// Mix shared between chorus and reverb, the reverb it owns configured through its own parameters, a tail that
// fades out, and its texts.
#include "dsp/effects/reverbs/MorFX_ChoRev.h"
#include "dsp/effects/reverbs/WindowFamily.h"
#include "tests/dsp/effects/ReverbMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

// With the defaults (Cho<>Rev 0) the reverb's own Mix is 0: it passes the chorus output unchanged, whatever
// its other settings, and the chorus runs at Mix 0.5.
TEST (ChorusReverb, DefaultsPassTheChorusAlone)
{
    const float rate = 48000.0f;
    MorFX_ChoRev plain, otherReverb;
    configure (plain, rate, {});
    configure (otherReverb, rate, { { 5, 0.9f }, { 6, 0.5f }, { 7, 0.8f }, { 8, 0.7f }, { 9, 0.6f } });
    const Frames input = noise ((int) (0.3f * rate));
    Frames a = input, b = input;
    run (plain, a);
    run (otherReverb, b);
    EXPECT_FLOAT_EQ (plain.getReverb().getParameter (0), 0.0f);
    EXPECT_FLOAT_EQ (plain.getChorusMix(), 0.5f);
    EXPECT_EQ (a, b);
    EXPECT_GT (largestDifference (a, input, 0, (int) (input.size() / 2)), 0.05f); // the chorus sounds
}

// Cho<>Rev 1 at Mix 1: the chorus passes its input and the owned reverb is fully wet with the settings handed
// down to it: the output is a hall reverb's, configured directly.
TEST (ChorusReverb, FullReverbSideIsTheHallReverb)
{
    const float rate = 44100.0f;
    MorFX_ChoRev effect;
    configure (effect, rate,
               { { 0, 1.0f }, { 4, 1.0f }, { 5, 0.4f }, { 6, 0.2f }, { 7, 0.3f }, { 8, 0.4f }, { 9, 0.6f } });
    MorFX_HallRev hall;
    configure (hall, rate, { { 0, 1.0f }, { 2, 0.4f }, { 3, 0.2f }, { 4, 0.3f }, { 5, 0.4f }, { 6, 0.6f } });
    Frames a = noise ((int) (0.5f * rate));
    Frames b = a;
    run (effect, a);
    run (hall, b);
    EXPECT_FLOAT_EQ (effect.getChorusMix(), 0.0f);
    EXPECT_LE (largestDifference (a, b, 0, (int) (a.size() / 2)), 1.0e-6f);
}

// The two read points sweep in opposite directions between the base delay (6 ms) and the base plus the depth:
// their delays add up to the same total all the time, and each covers the range.
TEST (ChorusReverb, ReadPointsSweepInOppositeDirections)
{
    const float rate = 48000.0f;
    MorFX_ChoRev effect;
    configure (effect, rate, { { 2, 0.6f }, { 3, 1.0f } });
    const float base = 0.006f * rate + 1.0f;
    Frames block = silence (256);
    for (int b = 0; b < 20; ++b) // settle on the sweep
    {
        bool silent = false;
        effect.process (block.data(), 256, 0.0, &silent);
    }
    const float depth = effect.getDepthFrames();
    ASSERT_GT (depth, 100.0f);
    float lowestLeft = 1.0e9f, highestLeft = 0.0f;
    for (int b = 0; b < (int) (2.0f * rate / effect.getLfoHz()) / 256; ++b) // two LFO periods
    {
        bool silent = false;
        effect.process (block.data(), 256, 0.0, &silent);
        const float left = effect.getDelayLeft(), right = effect.getDelayRight();
        EXPECT_NEAR (left + right, 2.0f * base + depth, 0.02f * depth) << b;
        lowestLeft = std::min (lowestLeft, left);
        highestLeft = std::max (highestLeft, left);
    }
    EXPECT_NEAR (lowestLeft, base, 0.05f * depth);
    EXPECT_NEAR (highestLeft, base + depth, 0.05f * depth);
}

TEST (ChorusReverb, RateLimitsTheDepth)
{
    const float rate = 44100.0f;
    MorFX_ChoRev effect;
    configure (effect, rate, { { 2, 1.0f }, { 3, 1.0f } });
    takeChanges (effect);
    EXPECT_NEAR (effect.getLfoHz(), 20.0f, 0.01f);
    EXPECT_NEAR (effect.getDepthFrames(), 0.001f * rate * 0.5f, 0.01f);
    effect.setParameter (2, 0.0f);
    takeChanges (effect);
    EXPECT_NEAR (effect.getLfoHz(), 0.05f, 0.001f);
    EXPECT_NEAR (effect.getDepthFrames(), 0.024f * rate * 0.5f, 0.01f);
}

// A reverb tail that outlasts the fixed tail (192 kHz, long times) fades out: the effect hands back untouched
// blocks only after its output has been quiet for a while, never while it still sounds.
TEST (ChorusReverb, TailFadesInsteadOfBeingCut)
{
    const float rate = 192000.0f;
    const auto check = [rate] (MorFX& effect, const char* what)
    {
        Frames sound = noise ((int) (0.2f * rate));
        run (effect, sound, 512);
        const int start = (int) (sound.size() / 2);
        const auto tail = runSilentTail (effect, 512, start, start + (int) (30.0f * rate));
        ASSERT_GE (tail.untouchedAt, 0) << what;
        EXPECT_GT (tail.lastSounding, start + (int) (1.1f * rate)) << what; // beyond 200000 frames
        EXPECT_GT (tail.untouchedAt - tail.lastSounding, (int) (0.5f * rate)) << what;
    };
    MorFX_ChoRev effect;
    configure (effect, rate, { { 0, 1.0f }, { 4, 1.0f }, { 5, 0.6f } });
    check (effect, "chorus + reverb");

    // The reverse reverb's swell crests late in its window and rings on past it.
    MorFX_ReverseVerb reverse;
    configure (reverse, 44100.0f, { { 0, 1.0f }, { 2, 0.5f }, { 4, 1.0f } });
    Frames sound = noise (4410);
    run (reverse, sound, 512);
    const auto tail = runSilentTail (reverse, 512, 4410, 4410 + 10 * 44100);
    ASSERT_GE (tail.untouchedAt, 0);
    EXPECT_GT (tail.lastSounding, 4410 + (int) reverse.getWindow());
    EXPECT_GT (tail.untouchedAt - tail.lastSounding, (int) reverse.getWindow() / 2);
}

TEST (ChorusReverb, NamesAndTexts)
{
    MorFX_ChoRev effect;
    const char* names[] = { "Mix",     "",        "Rate",   "Depth",  "Cho<>Rev", "Rev Time",
                            "Pre Del", "Damping", "Lo Cut", "Hi Cut", "",         "" };
    for (int i = 0; i < MorFX::numParameters; ++i)
        EXPECT_EQ (name (effect, i), names[i]) << i;
    EXPECT_EQ (name (effect, -1), "Cho+Rev");
    EXPECT_EQ (display (effect, 5, 1.0f), "10.00 s");
    EXPECT_EQ (display (effect, 6, 1.0f), "400 ms");
    EXPECT_EQ (display (effect, 2, 1.0f), "20.00 Hz");
    EXPECT_FLOAT_EQ (effect.parseParameterText (5, "10"), 1.0f);
    EXPECT_FLOAT_EQ (effect.parseParameterText (6, "100"), 0.5f);
    EXPECT_FLOAT_EQ (effect.parseParameterText (4, "50"), 0.5f);
}
