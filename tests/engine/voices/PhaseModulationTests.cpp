// The phase-modulation voice: pitch by key, the sidebands its depth raises, the fixed low carrier.
#include "tests/engine/voices/SynthMeasure.h"
#include "engine/PartDispatchId.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voice_test;
using namespace synth_measure;

namespace
{
// An FM part with neutral scaling: ratio 1 on both modulators, no fine offset, no velocity or key
// scaling, a constant modulator-2 envelope, no low carrier and the timbre at full modulation.
void makeFmPart (VoiceRig& rig, float depth1, float depth2 = 0.0f, float ratio2Value = 2.5f / 24.0f)
{
    rig.set (PartParameterId::elementType, (static_cast<float> (MorrowElement::fmKind) + 0.5f) / 15.9f);
    rig.set (PartParameterId::pitchKeytrack, 0.5f); // "Pitch Keytrack" 1
    rig.set (PartParameterId::startPoint, 0.0f); // start point
    rig.set (PartParameterId::velocityToStartPoint, 0.5f); // no velocity to start
    rig.set (PartParameterId::randomStartPoint, 0.0f); // no random start
    rig.set (PartParameterId::wave, 1.0f); // timbre: full modulation
    for (int base : { 17, 25 })
    {
        rig.set (base + 1, 0.0f); // "Fine"
        rig.set (base + 4, 0.0f); // "Vel Sens"
        rig.set (base + 5, 0.75f); // "Lo Scale" 0
        rig.set (base + 6, 0.5f); // "Breakpoint"
        rig.set (base + 7, 1.0f - std::sqrt (0.5f)); // "Hi Scale" 0
    }
    rig.set (storedIdOf (PartDispatchId::fmCoarse1), 2.5f / 24.0f); // "Coarse" 1
    rig.set (storedIdOf (PartDispatchId::fmCoarse2), ratio2Value);
    rig.set (storedIdOf (PartDispatchId::fmThruMix), 0.0f); // "Thru Mix" 0
    rig.set (storedIdOf (PartDispatchId::fmDepth1), std::sqrt (depth1 / 3.0f));
    rig.set (storedIdOf (PartDispatchId::fmKeytrack2), 1.0f); // modulator-2 "Keytrack" 0
    rig.set (storedIdOf (PartDispatchId::fmDepth2), std::sqrt (depth2 / 3.0f));
    rig.set (storedIdOf (PartDispatchId::fmEnvRate), 1.0f); // "Env Rate"
    rig.set (storedIdOf (PartDispatchId::fmEnvLevel), 0.5f); // "Env Level" 1: constant index
    rig.set (storedIdOf (PartDispatchId::fmLowCarrier), 0.0f); // "LF Carrier" off
    rig.set (storedIdOf (PartDispatchId::fmVelocityToDecay), 0.5f);
}

TEST (PhaseModulationVoice, SoundsAtTheKeyPitch)
{
    for (int key : { 36, 60, 84 })
    {
        SCOPED_TRACE (key);
        for (float depth : { 0.0f, 0.5f })
        {
            VoiceRig rig (static_cast<float> (rate));
            makeFmPart (rig, depth);
            ASSERT_TRUE (rig.play (key, 100));
            EXPECT_EQ (rig.voice.renderKind, voice_kind::phaseModulation);
            const auto out = channel (rig.render (24000), 0);
            const double f = measurePitch (out, keyFrequency (key), rate, 4000, 8192, 8192);
            EXPECT_NEAR (centsBetween (f, keyFrequency (key)), 0.0, 1.0) << "depth " << depth;
            EXPECT_GT (toneAmplitude (out, keyFrequency (key), rate, 4000, 8192), 0.01);
        }
    }
}

TEST (PhaseModulationVoice, DepthRaisesTheSidebands)
{
    // With equal carrier and modulator frequencies the sidebands fall on the harmonics: a plain carrier
    // has almost none of them, and each step of depth gives more (the depth is a frequency deviation;
    // these steps keep the index below the first maximum of the first sideband).
    const double f = keyFrequency (60);
    double previous = 0.0;
    for (float depth : { 0.0f, 0.005f, 0.015f, 0.045f })
    {
        SCOPED_TRACE (depth);
        VoiceRig rig (static_cast<float> (rate));
        makeFmPart (rig, depth);
        ASSERT_TRUE (rig.play (60, 100));
        const auto out = channel (rig.render (16384), 0);
        const double fundamental = toneAmplitude (out, f, rate, 4000, 8192);
        const double sidebands = toneAmplitude (out, 2.0 * f, rate, 4000, 8192)
                                 + toneAmplitude (out, 3.0 * f, rate, 4000, 8192);
        const double level = decibels (sidebands / fundamental);
        if (depth == 0.0f)
            EXPECT_LT (level, -25.0);
        else
            EXPECT_GT (level, previous + 3.0);
        previous = level;
    }
}

TEST (PhaseModulationVoice, SecondModulatorAtTwiceTheRatioAddsItsOwnSidebands)
{
    // Modulator 2 at ratio 2 puts its first sidebands at f +- 2f: the third harmonic.
    const double f = keyFrequency (60);
    auto thirdOverFirst = [&] (float depth2)
    {
        VoiceRig rig (static_cast<float> (rate));
        makeFmPart (rig, 0.0f, depth2, 4.5f / 24.0f);
        EXPECT_TRUE (rig.play (60, 100));
        EXPECT_FLOAT_EQ (rig.voice.kinds.phaseMod.ratio[1], 2.0f * 4194304.0f);
        const auto out = channel (rig.render (16384), 0);
        return decibels (toneAmplitude (out, 3.0 * f, rate, 4000, 8192) / toneAmplitude (out, f, rate, 4000, 8192));
    };
    EXPECT_GT (thirdOverFirst (0.5f), thirdOverFirst (0.0f) + 20.0);
}

TEST (PhaseModulationVoice, LowCarrierReplacesTheCarrierIncrement)
{
    VoiceRig rig (static_cast<float> (rate));
    makeFmPart (rig, 0.0f);
    rig.set (storedIdOf (PartDispatchId::fmLowCarrier), 0.5f); // 100 x 0.5^4 = 6.25
    ASSERT_TRUE (rig.play (72, 100));
    const auto out = channel (rig.render (4 * 44100), 0);
    // The carrier turns at the fixed increment (2 per cycle), not at the key's frequency.
    const double expected = 6.25 * 0.5;
    const double f = measureFrequency (out, rate, 1000);
    EXPECT_NEAR (centsBetween (f, expected), 0.0, 1.0);
}

} // namespace
