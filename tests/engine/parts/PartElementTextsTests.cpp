/*
 * Checks the names and value texts a part gives for its parameters. Both depend on more than the
 * id: the kind, the bank, the held effect, other parameters and the shared state can change them,
 * so the tests put the part into a state first and then ask. A text can be asked for the stored
 * value or for a trial value, and asking must not change the part.
 */
#include "engine/PartDispatchId.h"
#include "engine/ProgramType.h"
#include "engine/parts/AnalogWave.h"
#include "engine/parts/NoteDelayMode.h"
#include "tests/engine/parts/PartTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using namespace parts_test;

struct TextFixture : ::testing::Test
{
    MorrowSharedState shared;
    TestEngine engine;
    MorrowElement part { nullptr, &engine, &shared, 1 };

    // The buffer is filled beforehand to tell two outcomes apart: "unchanged" means the part wrote
    // nothing, while an empty result means it wrote an empty name.
    std::string name (int id)
    {
        char buffer[48] = "unchanged";
        part.getParameterName (id, buffer, sizeof (buffer));
        return buffer;
    }
    // A negative value asks for the text of the stored value; 0 and up are trial values.
    std::string text (int id, float value = -1.0f)
    {
        char buffer[48] = "unchanged";
        part.getParameterText (id, buffer, sizeof (buffer), value);
        return buffer;
    }
    void setKind (int kind) { part.setParameter (PartParameterId::elementType, valueFor (kind, 15.9f)); }
};

TEST_F (TextFixture, NamesPerKindAndState)
{
    EXPECT_EQ (name (toInt (PartParameterId::mute)), "Mute");
    EXPECT_EQ (name (storedIdOf (PartDispatchId::effectChoice)), "FX");
    EXPECT_EQ (name (275), "FX"); // 275 folds to 19
    EXPECT_EQ (name (storedIdOf (PartDispatchId::effectParameterFirst)), "unchanged"); // effect parameter without an effect
    // Slots count from 0 in the code but from 1 in the names, so slot 1 reads 2 and slot 9 reads
    // 10.
    EXPECT_EQ (name (partModSlotId (1, PartModField::source)), " 2 Src");
    EXPECT_EQ (name (partModSlotId (9, PartModField::depth)), " 10 Depth");
    EXPECT_EQ (name (240), "unchanged"); // an id that is only stored
    EXPECT_EQ (name (toInt (PartParameterId::kindFirst)), ""); // the Effect kind names none

    setKind (MorrowElement::sampleKind); // bank 0 sets the drum flag
    EXPECT_EQ (name (storedIdOf (PartDispatchId::sampleFormant)), "Drum Sel");
    part.setParameter (PartParameterId::kindBank, valueFor (12, 128.9f));
    EXPECT_EQ (name (storedIdOf (PartDispatchId::sampleFormant)), "Formant");
    EXPECT_EQ (name (toInt (PartParameterId::wave)), "Wave");

    setKind (MorrowElement::analogKind);
    EXPECT_EQ (name (storedIdOf (PartDispatchId::analogSemi)), "Semi");
    EXPECT_EQ (name (342), "Semi");
    EXPECT_EQ (name (toInt (PartParameterId::wave)), "Osc1 Wave");
    EXPECT_EQ (name (toInt (PartParameterId::osc2Wave)), "Osc2 Wave");

    setKind (MorrowElement::modelKind);
    EXPECT_EQ (name (22), ""); // the Model kind names none of its ids

    // From here the names depend on other settings: the delay mode renames the delay time, and the
    // program type renames the glide parameters.
    part.setParameter (PartParameterId::noteDelay, valueFor (toInt (NoteDelayMode::noteOff), 7.9f));
    EXPECT_EQ (name (toInt (PartParameterId::delayTime)), "Fade Time");
    part.setProgramType (program_type::legato);
    EXPECT_EQ (name (toInt (PartParameterId::bendTime)), "Glide Time Fast");
    EXPECT_EQ (name (toInt (PartParameterId::glide)), "Legato (Global!)");
}

TEST_F (TextFixture, ValueTextsOfTheStoredAndOfAGivenValue)
{
    EXPECT_EQ (text (toInt (PartParameterId::mute)), "Off"); // a new part is muted
    EXPECT_EQ (text (toInt (PartParameterId::mute), 0.0f), "On");
    // The destination comes from 16 + int (0.5 x 235.9) = 16 + 117 = 133.
    EXPECT_EQ (text (toInt (PartParameterId::knob1Destination1), 0.5f), "Velocity to Attack"); // destination 133
    EXPECT_EQ (text (240, 0.5f), "50 %"); // an id that is only stored
    EXPECT_EQ (text (storedIdOf (PartDispatchId::effectParameterFirst), 0.5f),
               "unchanged"); // effect parameter without an effect
    EXPECT_EQ (text (storedIdOf (PartDispatchId::effectChoice), 0.5f), "unchanged"); // effect name without an effect
    EXPECT_EQ (text (partModSlotId (2, PartModField::parameter)), "+0.0 %"); // default modulation parameter
    EXPECT_EQ (text (partModSlotId (2, PartModField::depth)), "+0.0 %");

    part.setParameter (PartParameterId::ecoMode, 0.3f);
    EXPECT_EQ (text (toInt (PartParameterId::ecoMode)), "ECO");
    // The global word takes precedence over the part's own choice, which the parentheses show. The
    // parameter is written again so that the part takes the new word into account.
    shared.globalEco = 1.0f;
    part.setParameter (PartParameterId::ecoMode, 0.3f);
    EXPECT_EQ (text (toInt (PartParameterId::ecoMode)), "(ECO)");

    part.setParameter (PartParameterId::noteDelay, 0.3f); // tempo delay
    EXPECT_EQ (text (toInt (PartParameterId::delayTime), 1.0f), "8/4");

    setKind (MorrowElement::analogKind);
    EXPECT_EQ (text (342, 1.0f), "+24");
    part.setParameter (storedIdOf (PartDispatchId::analogWave), valueFor (toInt (AnalogWave::squarePwm), 7.9f));
    EXPECT_EQ (text (toInt (PartParameterId::wave), 0.5f), "PW: 50 %");
}

TEST_F (TextFixture, EffectNamesAndTextsComeFromTheEffect)
{
    part.setEffectFactory (&recordingEffectFactory);
    part.setParameter (PartParameterId::kindItem, 17.5f / 128.9f);
    EXPECT_EQ (text (storedIdOf (PartDispatchId::effectChoice)), "Effect 17");
    EXPECT_EQ (name (storedIdOf (PartDispatchId::effectParameterFirst)), "P0");
    EXPECT_EQ (text (storedIdOf (PartDispatchId::effectParameterFirst) + 1, 0.25f), "1=0.25");
}

TEST_F (TextFixture, ModulationSlotTextsFollowTheSlot)
{
    part.setParameter (partModSlotId (0, PartModField::modifier), 41.5f / 71.9f); // slot 0 modifier "Quant 1"
    EXPECT_EQ (text (partModSlotId (0, PartModField::modifier)), "Quant 1");
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 1.0f), "32");
    // The depth has no unit of its own: a slot without a destination shows percent, while with
    // "Pitch" the full depth reads +12.00.
    part.setParameter (partModSlotId (0, PartModField::destination), valueFor (1, 15.9f)); // destination "Pitch"
    EXPECT_EQ (text (partModSlotId (0, PartModField::depth), 1.0f), "+12.00");
}

// The text shows where the destination would end up with the knob at a trial position, without
// moving the knob. The level follows the square of its value, and 0.5 reads as 0 dB, so 0.75 gives
// (0.75 / 0.5) squared = 2.25, or about +7.0 dB.
TEST_F (TextFixture, KnobDestinationTextShowsATrialPosition)
{
    part.setParameter (PartParameterId::knob1Mode, 0.0f); // knob 1 positive
    part.setParameter (PartParameterId::knob1Depth1, 1.0f);
    part.setParameter (PartParameterId::knob1Destination1, 123.5f / 235.9f); // destination 139 "Output Level"
    part.setParameter (PartParameterId::outputLevel, 0.25f);
    char buffer[32] = {};
    part.getKnobDestinationText (toInt (PartParameterId::knob1), 0, buffer, sizeof (buffer), 0.25f);
    EXPECT_STREQ (buffer, "+0.0 dB"); // 0.25 + 0.25 = 0.5
    part.getKnobDestinationText (toInt (PartParameterId::knob1), 0, buffer, sizeof (buffer), -1.0f); // the stored knob (0.5)
    EXPECT_STREQ (buffer, "+7.0 dB"); // 0.25 + 0.5 = 0.75
    EXPECT_FLOAT_EQ (part.settings().get (PartFloat::knobValue1), 0.5f); // unchanged by the trial
    // Refilled so that the last check can tell an untouched buffer from the text written before.
    std::strcpy (buffer, "unchanged");
    part.getKnobDestinationText (16, 0, buffer, sizeof (buffer), 0.5f); // not a knob
    EXPECT_STREQ (buffer, "unchanged");
}
} // namespace
