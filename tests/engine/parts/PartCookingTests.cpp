/*
 * Checks how a part turns raw parameter values from 0 to 1 into cooked settings. The tests write
 * through setParameter and a few other setters, then read back the cooked setting, the stored
 * value, or both; the two are kept apart, because cooking can also draw on the sample rate and the
 * shared state. A table covers the plain conversions, and the tests after it cover what a write
 * does beyond its own setting. The kind has to be selected before ids 17 to 48 are written, since
 * their meaning depends on it.
 */
#include "tests/engine/parts/PartTestSupport.h"
#include "engine/PartDispatchId.h"
#include "engine/parts/KnobMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace
{
using namespace parts_test;

// Members are destroyed in reverse order, so the part goes first, while the engine and shared
// state it points to still exist. Keep it last when adding members.
struct PartFixture : ::testing::Test
{
    MorrowSharedState shared;
    TestEngine engine;
    MorrowElement part { nullptr, &engine, &shared, 1 };

    void setKind (int kind) { part.setParameter (PartParameterId::elementType, valueFor (kind, 15.9f)); }
};

// One row of the table: writing value to id on a part of this kind must leave expected in the
// named setting. The variant lets float and int settings share one table; expected is a float for
// both, which is exact for the small whole numbers used here.
struct CookCase
{
    int kind;
    int id; // the part id as the engine passes it (17-48 for the kind-specific ones)
    float value;
    std::variant<PartFloat, PartInt> setting;
    float expected;
};

void expectSetting (const MorrowElement& part, const CookCase& c)
{
    // The float tolerance is relative plus a small absolute part: an expected 12000 may be off by
    // about 0.12, while an expected 0 still gets 1e-7. Int settings must match exactly.
    if (const auto* f = std::get_if<PartFloat> (&c.setting))
        EXPECT_NEAR (part.settings().get (*f), c.expected, std::fabs (c.expected) * 1e-5f + 1e-7f)
            << "kind " << c.kind << " id " << c.id << " value " << c.value;
    else
        EXPECT_EQ (part.settings().get (std::get<PartInt> (c.setting)), static_cast<int> (c.expected))
            << "kind " << c.kind << " id " << c.id << " value " << c.value;
}

using F = PartFloat;
using I = PartInt;

// Row order matters, because all rows run on one part and build on what earlier rows left. The
// Wavetable pitch ratio of 4 is 2 to the power 24 / 12 and relies on the cents being 0, as the id
// 23 row above it sets them. The Analog osc1Mix turns negative only because id 18 is written
// before id 21. The slope of id 114 mirrors around 0.5: 0.47 gives -exp (4.4) and 0.53 gives exp
// (4.4).
const CookCase cookCases[] = {
    // Common ids
    { 0, 0, 0.4f, I::muted, 0 },
    { 0, 55, 1.0f, I::triggerCondition, 15 },
    { 0, 56, 0.4f, I::muteCondition, 6 },
    { 0, 60, 0.2f, I::unisonCount, 1 },
    { 0, 60, 1.0f, F::unisonSpread, 1.0f / 7.0f },
    { 0, 61, 1.0f, F::unisonDetune, semitone },
    { 0, 63, 0.3f, I::delayMode, 2 },
    { 0, 65, 0.0f, F::velocityToDelay, -1.5f },
    { 0, 70, 0.5f, I::octaveSemitones, 0 },
    { 0, 70, 1.0f, I::octaveSemitones, 48 },
    { 0, 70, 0.0f, I::octaveSemitones, -48 },
    { 0, 70, 1.0f, F::pitchOffset, 48 * semitone },
    { 0, 71, 0.0f, I::semitones, -12 },
    { 0, 72, 1.0f, F::cents, 0.5f },
    { 0, 74, 1.0f, F::randomPitch, 0.6931471f },
    { 0, 77, 1.0f, I::splitNote, 127 },
    { 0, 79, 1.0f, I::noGlideVelocity, 128 },
    { 0, 80, 1.0f, F::attackBend, 0.5f * 4.158883f },
    { 0, 82, 0.0f, F::slowCrossfadeGlideTime, 0.01f },
    { 0, 87, 0.0f, F::lfo3FreeRate, std::exp (-2.70805f) * 32.0f / 44100.0f },
    { 0, 89, 0.0f, F::modEnvLevel0, -1.0f },
    { 0, 90, 0.5f, F::modEnvTime0, 44100.0f / 32.0f + 1.0f },
    { 0, 98, 0.3f, F::timbre, 0.3f },
    { 0, 103, 1.0f, I::filterType, 15 },
    { 0, 106, 0.5f, F::cutoff, 0.5f * 6.931472f + basePitch44100 },
    { 0, 109, 1.0f, F::randomCutoff, 0.5f },
    { 0, 110, 1.0f, F::filterEnvAmount, 6.931472f },
    { 0, 111, 0.5f, F::filterAttack, 1.0f },
    { 0, 113, 0.0f, F::filterSustain, 1e-8f },
    { 0, 113, 1.0f, F::filterSustain, 0.99f },
    { 0, 114, 0.5f, F::filterSlope, 0.0f },
    { 0, 114, 0.47f, F::filterSlope, -std::exp (20.0f * 0.47f - 5.0f) },
    { 0, 114, 0.53f, F::filterSlope, std::exp (15.0f - 20.0f * 0.53f) },
    { 0, 116, 1.0f, F::filterDecayCurve, std::exp (2.0f) },
    { 0, 118, 1.0f, F::filterVelocityToAttack, -4.0f },
    { 0, 126, 1.0f, F::attack, 32.0f },
    { 0, 130, 0.25f, F::release, 0.25f },
    { 0, 134, 1.0f, F::releaseVelocity, -2.0f },
    { 0, 137, 0.0f, F::releaseKeytrack, 0.3f * 0.0f }, // 0.3 x the decay key scaling of the default (0.5 -> 0)
    { 0, 139, 1.0f, F::level, 2.0f },
    { 0, 139, 0.5f, F::workingLevel, 0.5f },
    { 0, 144, 1.0f, I::priority, 6 },
    { 0, 144, 0.5f, I::priority, 1 },
    { 0, 148, 0.0f, I::releaseNoteLimit, 128 },
    { 0, 148, 0.5f, I::releaseNoteLimit, 64 },
    { 0, 153, 1.0f, F::attackCurve, 2.37f },
    { 0, 155, 1.0f, I::spikeMode, 1 },
    { 0, 226, 1.0f, I::clipMode, 3 },
    { 0, 229, 0.5f, F::eq1Gain, 1.0f },
    { 0, 229, 1.0f, F::eq1Gain, std::pow (10.0f, 2.4f) },
    { 0, 230, 1.0f, F::eq1Q, 10.0f },
    { 0, 236, 0.0f, F::eq2MasterGain, std::pow (10.0f, -1.2f) },
    // Kind 0, Effect
    { 0, 20, 1.0f, I::outputMode, 15 },
    { 0, 20, 1.0f, I::outputOffset, 1 }, // bounded by the part tag
    { 0, 21, 0.5f, F::sendGain1, 1.0f },
    { 0, 24, 1.0f, F::sendGain4, 4.0f },
    // Kind 1, Drawbar
    { 1, 20, 1.0f, I::percussionTrigger, 3 },
    { 1, 22, 1.0f, F::percussionLevel, 12000.0f },
    { 1, 22, 0.0f, F::percussionLevel, 4000.0f },
    { 1, 23, 1.0f, F::percussionDecay, std::exp (-std::exp (6.16f) / 44100.0f) },
    { 1, 25, 1.0f, I::drawbarLevel16, 2248 },
    { 1, 25, 0.1f, I::drawbarLevel16, 0 },
    { 1, 26, 1.0f, I::drawbarLevel5_1_3, 2248 },
    { 1, 31, 0.5f, I::drawbarLevel1_3_5, 32 * 16 + 200 },
    { 1, 33, 1.0f, I::drawbarLevel1, 2248 },
    { 1, 34, 1.0f, F::keyClick, 6.0f },
    { 1, 35, 1.0f, I::clickLength, 7 },
    // Kind 2, Sample
    { 2, 20, 1.0f, I::forceMono, 1 },
    { 2, 22, 1.0f, I::formant, 12 },
    { 2, 22, 0.0f, I::formant, -12 },
    { 2, 23, 1.0f, F::formantVelocity, 0.1905f },
    { 2, 25, 1.0f, F::legatoMaxUp, 36.0f },
    { 2, 29, 1.0f, F::legatoToAttack, 0.25f },
    { 2, 33, 0.25f, I::velocityOffset, 0 },
    { 2, 36, 0.3f, F::stereoWidth, 0.3f },
    // Kind 3, Wavetable
    { 3, 20, 1.0f, I::waveStepFactor, 128 },
    { 3, 20, 0.0f, I::waveStepFactor, 1 },
    { 3, 23, 0.5f, F::waveCents, 0.0f },
    { 3, 22, 1.0f, I::waveSemitones, 24 },
    { 3, 22, 1.0f, F::pitchRatio, 4.0f },
    { 3, 24, 1.0f, I::wavetableAliasing, 16383 },
    { 3, 28, 1.0f, I::osc2Wave, 7 },
    { 3, 29, 0.0f, F::osc2Mix, 1e-8f },
    { 3, 30, 1.0f, I::oscCount, 9 },
    { 3, 30, 0.5f, I::oscCount, 3 },
    { 3, 34, 1.0f, I::voicing, 6 },
    // Kind 4, FM
    { 4, 17, 0.5f, F::fmRatio1, 6.0f },
    { 4, 17, 1.0f, F::fmRatio1, 32.0f },
    { 4, 18, 1.0f, F::fmFine1, 0.5f },
    { 4, 22, 1.0f, F::fmLowScale1, -1.0f },
    { 4, 24, 1.0f, F::fmHighScale1, 2.0f },
    { 4, 27, 0.25f, F::fmKeytrack2, 0.75f },
    { 4, 32, 0.0f, F::fmHighScale2, -2.0f },
    { 4, 35, 0.0f, F::fmLowCarrier, -1.0f },
    { 4, 35, 1.0f, F::fmLowCarrier, 100.0f },
    // Kind 5, Analog
    { 5, 17, 1.0f, I::analogFilter, 1 },
    { 5, 19, 0.3f, I::analogWave, 2 },
    { 5, 20, 0.0f, F::highpass, 1.0f - std::exp (std::log (1.0f / 44100.0f) + 3.0f) },
    { 5, 18, 0.0f, F::osc1Sign, 1.0f },
    { 5, 21, 1.0f, F::osc1Mix, 1.0f + 1e-8f },
    { 5, 18, 1.0f, F::osc1Sign, -1.0f },
    { 5, 21, 1.0f, F::osc1Mix, -(1.0f + 1e-8f) },
    { 5, 22, 1.0f, I::waveSemitones, 24 },
    { 5, 24, 1.0f, F::minimumPulseWidth, 0.101f },
    { 5, 25, 0.0f, I::osc2Semitones, -24 },
    { 5, 28, 0.5f, I::osc2Wave, 3 },
    { 5, 29, 1.0f, F::osc2Mix, 1.0f + 1e-8f },
    { 5, 30, 1.0f, F::subOsc, 0.7079458f + 1e-8f },
    { 5, 32, 1.0f, F::osc3FilterMod, 0.68f },
    { 5, 33, 0.0f, F::analogOsc2Mix, 1e-8f },
};

TEST_F (PartFixture, CooksEveryKindsIdsIntoTheirSettings)
{
    for (const auto& c : cookCases)
    {
        setKind (c.kind);
        part.setParameter (c.id, c.value);
        expectSetting (part, c);
    }
}

// Ids above 256 are aliases: a write through one is stored under the id it folds to and cooked as
// that id means on the current kind.
TEST_F (PartFixture, FoldedIdsReachTheKindSpecificMeaning)
{
    setKind (MorrowElement::analogKind);
    part.setParameter (342, 1.0f); // 342 folds to 22, which on an Analog part is 438 "Semi"
    EXPECT_FLOAT_EQ (part.getParameter (storedIdOf (PartDispatchId::analogSemi)), 1.0f);
    EXPECT_EQ (part.settings().get (I::waveSemitones), 24);

    // The distance is not one constant: 300 lies 256 above 44, while 340 lies 320 above 20.
    part.setParameter (300, 0.25f);
    EXPECT_FLOAT_EQ (part.getParameter (44), 0.25f);
    part.setParameter (340, 0.75f);
    EXPECT_FLOAT_EQ (part.getParameter (20), 0.75f);

    part.setParameter (257, valueFor (MorrowElement::fmKind, 15.9f)); // 257 is id 1
    EXPECT_EQ (part.kind(), MorrowElement::fmKind);
}

TEST_F (PartFixture, ANewPartIsMutedOfKindEffectWithoutAnEffect)
{
    EXPECT_EQ (part.settings().get (I::muted), 1);
    EXPECT_EQ (part.kind(), MorrowElement::effectKind);
    EXPECT_EQ (part.insertEffect(), nullptr);
    EXPECT_EQ (part.effectId(), MorrowElement::neutralEffectId);
    EXPECT_EQ (part.sampleReference(), MorrowElement::noItem);
    EXPECT_EQ (part.waveReference(), MorrowElement::noItem);
    EXPECT_EQ (part.settings().get (I::knobMode1), toInt (KnobMode::bipolar)); // 0.67
    EXPECT_FLOAT_EQ (part.getParameter (partModSlotId (0, PartModField::parameter)), 0.5f);
    // One control step per 32 samples: 44100 / 32 = 1378.125.
    EXPECT_FLOAT_EQ (part.controlRate(), 1378.125f);
    EXPECT_FLOAT_EQ (part.basePitch(), basePitch44100);
}

// The settings version and the restart marker are separate signals: 106 moves only the version,
// 103 sets only the marker, and 105 does neither.
TEST_F (PartFixture, CounterIdsMoveTheSettingsVersionAndRestartIdsSetTheMarker)
{
    struct Case
    {
        int id;
        bool counts;
        bool restarts;
    };
    for (auto c : { Case { 106, true, false }, Case { 70, true, false }, Case { 150, true, false },
                    Case { 103, false, true }, Case { 105, false, false }, Case { 229, true, false },
                    Case { 58, false, false }, Case { 240, false, false } })
    {
        // The marker stays at 1 once it is set, so without this reset the case after 103 would
        // seem to restart too.
        shared.restartMarker = 0.0f;
        const auto before = part.settingsVersion();
        part.setParameter (c.id, 0.3f);
        EXPECT_EQ (part.settingsVersion() != before, c.counts) << c.id;
        EXPECT_EQ (shared.restartMarker.load() == 1.0f, c.restarts) << c.id;
    }
}

// Writing a decay id also overwrites the stored release value that goes with it. Here 1.0 stores
// 0.75 in the companion, which cooks to 4 - 8 x 0.75 = -2. Code that sets both must therefore
// write the release id last, or its value is lost.
TEST_F (PartFixture, FilterVelocityIdsAlsoSetTheirReleaseCompanions)
{
    part.setParameter (PartParameterId::filterVelocityToDecay, 1.0f);
    EXPECT_FLOAT_EQ (part.getParameter (PartParameterId::filterReleaseVelocity), 0.75f);
    EXPECT_FLOAT_EQ (part.settings().get (F::filterReleaseVelocity), 4.0f - 8.0f * 0.75f);
    part.setParameter (PartParameterId::filterReleaseVelocity, 0.0f); // a later change of 121 overrides it
    EXPECT_FLOAT_EQ (part.settings().get (F::filterReleaseVelocity), 4.0f);
    part.setParameter (PartParameterId::filterDecayKeytrack, 0.5f);
    EXPECT_FLOAT_EQ (part.getParameter (PartParameterId::filterReleaseKeytrack), 0.5f);
}

TEST_F (PartFixture, ControllerBlendFollowsTheSharedBlendWords)
{
    part.setParameter (PartParameterId::receiveControllers, 0.0f); // a new part has the flag on
    // The shared words are set while the flag is off, so the cutoff written next must come out
    // unblended. Turning the flag on then has to re-cook it without another cutoff write.
    shared.blendAmount[2] = 0.5f;
    shared.blendOffset[2] = 0.25f;
    part.setParameter (PartParameterId::cutoff, 0.5f);
    EXPECT_FLOAT_EQ (part.settings().get (F::cutoff), 0.5f * 6.931472f + basePitch44100); // flag off: identity
    part.setParameter (PartParameterId::receiveControllers, 1.0f); // re-applies the blended ids
    // The blended position is 0.75 x 0.75 + 0.25 = 0.8125, against the stored 0.5.
    const float w = 0.75f;
    EXPECT_FLOAT_EQ (part.settings().get (F::cutoff), ((1.0f - 0.25f) * w + 0.25f) * 6.931472f + basePitch44100);

    shared.globalMono = 1.0f;
    part.reapplyMonoMode (0);
    EXPECT_EQ (part.settings().get (I::monoMode), 4);
}

// Values come in cleaned (see UnitValue.h): a part takes them as they are, and ignores ids it does not have.
TEST_F (PartFixture, IdsOutsideThePartAreIgnoredAndTheVoiceLimitSpansOneTo48)
{
    // This value is a witness: it must still be 0.25 after the two ignored writes. Note the
    // boundary, as 256 is no parameter while 257 already folds to id 1.
    part.setParameter (PartParameterId::outputLevel, 0.25f);
    part.setParameter (-5, 1.0f); // ignored
    part.setParameter (256, 1.0f); // not a parameter
    part.setVoiceLimit (1.0f);
    EXPECT_EQ (part.settings().get (I::voiceLimit), 48);
    part.setVoiceLimit (0.0f);
    EXPECT_EQ (part.settings().get (I::voiceLimit), 1);
    EXPECT_FLOAT_EQ (part.getParameter (PartParameterId::outputLevel), 0.25f);
}

// The cutoff is cooked as a logarithm relative to the sample rate, so a new rate must re-cook it
// from the stored 0.5 with no parameter being written.
TEST_F (PartFixture, SampleRateChangeRecooksRateDependentSettings)
{
    part.setParameter (PartParameterId::cutoff, 0.5f);
    part.setSampleRate (48000.0f);
    EXPECT_FLOAT_EQ (part.settings().get (F::cutoff), 0.5f * 6.931472f + std::log (261.62558f / 48000.0f));
    EXPECT_FLOAT_EQ (part.smoothingCoefficient(), 100.0f / 48000.0f);
    // Rate-dependent settings divide by the rate, so a zero or NaN would spread into them; the
    // part keeps its last good rate instead.
    part.setSampleRate (0.0f); // refused
    part.setSampleRate (std::nanf (""));
    EXPECT_FLOAT_EQ (part.sampleRate(), 48000.0f);
}

TEST_F (PartFixture, RangeTablesFollowTheirParameters)
{
    part.setParameter (PartParameterId::keyrangeLow, 0.0f);
    part.setParameter (PartParameterId::keyrangeHigh, 1.0f);
    // With no fade the range has hard edges, so the gain drops from the full 10000 at the high key
    // straight to 0 at the next one. Key 128 lies past the last key, 127, and must read as silent.
    part.setParameter (PartParameterId::keyrangeFade, 0.0f);
    EXPECT_EQ (part.keyRangeGain (0), 10000);
    EXPECT_EQ (part.keyRangeGain (127), 10000);
    part.setParameter (PartParameterId::keyrangeHigh, valueFor (59, 127.9f)); // high key 59: keys 60 and up silent
    EXPECT_EQ (part.keyRangeGain (59), 10000);
    EXPECT_EQ (part.keyRangeGain (60), 0);
    EXPECT_EQ (part.keyRangeGain (128), 0);
}
} // namespace
