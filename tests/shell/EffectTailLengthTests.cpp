// The tail the host is told of: the delay's echoes until they have fallen by 60 dB, the reverb's time after its
// pre-delay, both when both sections are on, nothing when neither is, and never more than the cap.

#include "shell/EffectTailLength.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double bpm = 120.0;

EffectTailSettings delayAlone (float time, float feedback)
{
    EffectTailSettings s;
    s.delayOn = true;
    s.delayTime = time;
    s.delayFeedback = feedback;
    return s;
}

EffectTailSettings reverbAlone (float preDelay, float time)
{
    EffectTailSettings s;
    s.reverbOn = true;
    s.reverbPreDelay = preDelay;
    s.reverbTime = time;
    return s;
}
} // namespace

TEST (EffectTailLength, NoSectionOnRingsForNothing)
{
    EXPECT_EQ (effectTailSeconds (EffectTailSettings {}, bpm), 0.0);
}

TEST (EffectTailLength, EachCaseAsTheSectionsSettingsGiveIt)
{
    struct Case
    {
        const char* what;
        EffectTailSettings settings;
        double bpm;
        double seconds;
    };
    // "Del Time" 0.16 is the division "1/8" (half a beat: 0.25 s at 120 bpm). Feedback 0.5 falls by 60 dB after
    // 10 more echoes (0.5^10 < 1e-3), 0.2 after 5.
    const Case cases[] = {
        { "delay, 1/8, feedback 0.5", delayAlone (0.16f, 0.5f), bpm, 0.25 * 11.0 },
        { "delay, 1/8, feedback 0.5, 60 bpm", delayAlone (0.16f, 0.5f), 60.0, 0.5 * 11.0 },
        { "delay, 1/8, feedback 0.2", delayAlone (0.16f, 0.2f), bpm, 0.25 * 6.0 },
        { "delay, 1/8, no feedback", delayAlone (0.16f, 0.0f), bpm, 0.25 },
        { "reverb at its shortest, no pre-delay", reverbAlone (0.0f, 0.0f), bpm, 1.0 },
        { "reverb at its longest, longest pre-delay", reverbAlone (1.0f, 1.0f), bpm, 10.25 },
        { "reverb at its default", reverbAlone (0.3f, 0.6f), bpm, 0.075 + std::pow (10.0, 0.6f) },
        { "a tempo of nothing counts as 120 bpm", delayAlone (0.16f, 0.0f), 0.0, 0.25 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (effectTailSeconds (c.settings, c.bpm), c.seconds, 1e-6) << c.what;
}

TEST (EffectTailLength, BothSectionsAddUpAndTheTailIsCapped)
{
    auto both = delayAlone (0.16f, 0.5f);
    both.reverbOn = true;
    both.reverbPreDelay = 0.0f;
    both.reverbTime = 0.0f;
    EXPECT_NEAR (effectTailSeconds (both, bpm), 0.25 * 11.0 + 1.0, 1e-6);

    // Feedback held at 1 never falls away; the longest division at a slow tempo rings past the cap too.
    EXPECT_EQ (effectTailSeconds (delayAlone (0.16f, 1.0f), bpm), kLongestEffectTailSeconds);
    EXPECT_EQ (effectTailSeconds (delayAlone (1.0f, 0.99f), 40.0), kLongestEffectTailSeconds);
    // Values outside their rows' range count as the nearest end.
    EXPECT_EQ (effectTailSeconds (delayAlone (0.16f, 7.0f), bpm), kLongestEffectTailSeconds);
    EXPECT_NEAR (effectTailSeconds (reverbAlone (-1.0f, -1.0f), bpm), 1.0, 1e-6);
}

TEST (EffectTailLength, TheHostIsToldOfTheTailInStepsRoundedUp)
{
    EXPECT_EQ (reportedTailSeconds (0.0), 0.0);
    EXPECT_EQ (reportedTailSeconds (-1.0), 0.0);
    EXPECT_EQ (reportedTailSeconds (0.01), 0.5);
    EXPECT_EQ (reportedTailSeconds (0.5), 0.5);
    EXPECT_EQ (reportedTailSeconds (4.056), 4.5);
    EXPECT_EQ (reportedTailSeconds (kLongestEffectTailSeconds), kLongestEffectTailSeconds);
}
