// A part's note preparation: acceptance and weight, trigger conditions, the zone key and velocity it asks
// the content for (formant, drum lists, controller velocity), velocity layers, and formant zones' pitch.
#include "dsp/common/Random.h"
#include "engine/PartDispatchId.h"
#include "engine/parts/ArticulationMode.h"
#include "engine/ZoneRecord.h"
#include "engine/parts/TriggerCondition.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace voice_test;

namespace
{
// The quarter step taken off keeps 24 m + 0.5 clear of a whole number, so float rounding cannot
// tip the truncation. For 5, m = 16.75 / 24, and int(17.25) - 12 = 5. For -12 the quotient would
// be negative, so it is held at 0, which still gives int(0.5) - 12 = -12.
float formantValue (int semitones)
{
    // int(24 m + 0.5) - 12 = semitones; -12 is the bottom of the row, 0
    return std::max (0.0f, (static_cast<float> (semitones + 12) - 0.25f) / 24.0f);
}

// Each test gets a fresh rig holding one silent sample in one zone. The tests compare keys,
// velocities and weights, so the sample's content does not matter.
class NotePreparation : public testing::Test
{
protected:
    // The rig is built here and not in a constructor because listFlags is virtual: in the base
    // constructor the override of a derived fixture would not be reached yet.
    void SetUp() override
    {
        // A fixed seed, set before the rig exists, keeps random draws the same from run to run.
        seedRandom (99);
        rig = std::make_unique<VoiceRig> (44100.0f, listFlags());
        const int s = rig->addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (100, 0)));
        rig->setZones ({ zone (s, 60, 100) });
    }

    // The flags the zone list is built with; derived fixtures override this to run the same setup
    // on another kind of list.
    virtual std::int32_t listFlags() const { return 0; }

    // The key and velocity the part looks up for a note.
    std::pair<int, int> lookup (int note, int velocity)
    {
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a failure the pair below may be left over from an earlier lookup.
        EXPECT_TRUE (rig->part.selectSampleZone (note, velocity));
        return { rig->content.lastKey, rig->content.lastVelocity };
    }

    // Held by pointer so that SetUp can be called again inside a test to replace the rig and its
    // counters.
    std::unique_ptr<VoiceRig> rig;
};

class DrumListPreparation : public NotePreparation
{
protected:
    std::int32_t listFlags() const override { return zoneFlagFormant; }
};

class ControllerVelocityPreparation : public NotePreparation
{
protected:
    std::int32_t listFlags() const override { return zoneFlagVelocityFromController; }
};
} // namespace

TEST_F (NotePreparation, WeightIsKeyGainTimesVelocityGain)
{
    // 100000000 is the weight of a note at full key gain and full velocity gain; the later checks
    // compare against the same number.
    EXPECT_EQ (rig->part.prepareTrigger (60, 100, 0, 0), 100000000);
    EXPECT_EQ (rig->part.triggerCount(), 1);
    rig->set (PartParameterId::velocityLow, 0.5f); // velocities from 64 up only
    EXPECT_EQ (rig->part.prepareTrigger (60, 20, 0, 0), 0);
    // The last argument set to 1 skips the velocity range, so the velocity of 20 refused just
    // above now gets the full weight.
    EXPECT_EQ (rig->part.prepareTrigger (60, 20, 0, 1), 100000000); // full velocity gain
    // Velocity 100 lies inside the range from 64 up, so only the out-of-range note number is on
    // trial here.
    EXPECT_EQ (rig->part.prepareTrigger (400, 100, 0, 0), 100000000); // the note is clamped
}

TEST_F (NotePreparation, MutedPartsAndNotesOutsideTheKeyRangeLeaveTheCounterAlone)
{
    rig->set (PartParameterId::keyrangeLow, 0.6f); // keys from 76 up
    EXPECT_EQ (rig->part.prepareTrigger (60, 100, 0, 0), 0);
    EXPECT_EQ (rig->part.triggerCount(), 0);
    // Each setting goes back to neutral before the next is tried, so that one cause alone can
    // refuse the note.
    rig->set (PartParameterId::keyrangeLow, 0.0f);
    rig->set (PartParameterId::mute, 1.0f);
    EXPECT_EQ (rig->part.prepareTrigger (60, 100, 0, 0), 0);
    EXPECT_EQ (rig->part.triggerCount(), 0);
    rig->set (PartParameterId::mute, 0.0f);
    rig->set (PartParameterId::elementType, 0.0f); // an Effect part
    EXPECT_EQ (rig->part.prepareTrigger (60, 100, 0, 0), 0);
    EXPECT_EQ (rig->part.triggerCount(), 0);
}

TEST_F (NotePreparation, TriggerConditions)
{
    struct Case
    {
        // condition is the parameter's choice, flags the state handed in with the note.
        int condition, flags;
        bool plays;
    };
    using namespace trigger_condition;
    constexpr int wheel = note_trigger_flag::modWheelUp, pedal = note_trigger_flag::sustainDown,
                  oddCount = note_trigger_flag::oddNoteCount;
    for (const Case& c :
         { Case { modWheelUp, wheel, true }, Case { modWheelUp, 0, false }, Case { modWheelDown, 0, true },
           Case { modWheelDown, wheel, false }, Case { sustainUp, pedal, false }, Case { sustainUp, 0, true },
           Case { sustainDown, pedal, true }, Case { sustainDown, 0, false }, Case { oddNoteCount, oddCount, true },
           Case { oddNoteCount, 0, false }, Case { evenNoteCount, 0, true }, Case { evenNoteCount, oddCount, false },
           Case { always, wheel | pedal | oddCount, true }, Case { 9, 0, true }, Case { 12, 0, true } })
    {
        rig->set (PartParameterId::triggerCondition, valueFor (c.condition, 15.9f));
        // Only zero or non-zero counts here: a refused note has weight 0.
        EXPECT_EQ (rig->part.prepareTrigger (60, 100, c.flags, 0) != 0, c.plays) << c.condition << " flags " << c.flags;
    }

    // Odd and even trigger counts: the first accepted note of condition 7 plays, the next one does not.
    NotePreparation::SetUp();
    // The new rig starts its trigger count at 0, whereas the notes accepted in the loop had
    // already moved the old one.
    rig->set (PartParameterId::triggerCondition, valueFor (trigger_condition::oddPartTrigger, 15.9f));
    EXPECT_NE (rig->part.prepareTrigger (60, 100, 0, 0), 0);
    EXPECT_EQ (rig->part.prepareTrigger (60, 100, 0, 0), 0);
    // The second note was refused because of its even count, yet it was counted. Without that the
    // count would stay odd or even for good and the condition could not alternate.
    EXPECT_EQ (rig->part.triggerCount(), 2);
    // Changing the condition does not reset the count, so the next two notes are numbers 3 and 4.
    rig->set (PartParameterId::triggerCondition, valueFor (trigger_condition::evenPartTrigger, 15.9f));
    EXPECT_EQ (rig->part.prepareTrigger (60, 100, 0, 0), 0); // count 3
    EXPECT_NE (rig->part.prepareTrigger (60, 100, 0, 0), 0); // count 4
}

TEST_F (NotePreparation, ZoneKeyFollowsFormantVelocityAndPitchSettings)
{
    EXPECT_EQ (lookup (64, 100), std::make_pair (64, 100));

    rig->set (storedIdOf (PartDispatchId::sampleFormant), formantValue (5));
    // A raised formant lowers the key asked for: 64 - 5 = 59.
    EXPECT_EQ (lookup (64, 100).first, 59);

    rig->set (storedIdOf (PartDispatchId::waveToFormant),
              1.0f); // "Wave -> Formant": the timbre moves the formant by up to an octave
    rig->set (PartParameterId::wave, 1.0f);
    // Full timbre adds 12 to the formant of 5; the sum of 17 is limited to 12, so the key is 64 -
    // 12 = 52.
    EXPECT_EQ (lookup (64, 100).first, 52); // formant held at +12
    rig->set (PartParameterId::wave, 0.5f);
    // The middle of the timbre range adds nothing, which leaves the plain formant of 5.
    EXPECT_EQ (lookup (64, 100).first, 59);
    rig->set (storedIdOf (PartDispatchId::waveToFormant), 0.0f);

    rig->set (storedIdOf (PartDispatchId::sampleVelocity), 1.0f); // formant velocity 0.1905: (100 - 64) x 0.1905 = 6.86 -> 6
    EXPECT_EQ (lookup (64, 100).first, 64 - 5 - 6);
    rig->set (storedIdOf (PartDispatchId::sampleVelocity), 0.5f);

    rig->set (PartParameterId::octave, 0.625f); // "Octave" +1
    rig->set (PartParameterId::semitones, 13.0f / 24.0f); // "Semitones" +1
    // Octave and semitone add 12 + 1 to the key before the formant of 5 is taken off: 72.
    EXPECT_EQ (lookup (64, 100).first, 64 + 13 - 5);
    rig->set (PartParameterId::octave, 0.5f);
    rig->set (PartParameterId::semitones, 0.5f);
    rig->set (PartParameterId::pitchKeytrack, 0.375f); // "Pitch Keytrack" 0.5: (64 - 60) x 0.5
    // Half keytracking pivots on key 60: 60 + 4 x 0.5 = 62, then the formant takes off 5.
    EXPECT_EQ (lookup (64, 100).first, 62 - 5);
    // Full keytracking must be back for the clamp check: at half, note 120 would give 60 + 30 + 12
    // = 102 and never reach the limit.
    rig->set (PartParameterId::pitchKeytrack, 0.5f);

    rig->set (storedIdOf (PartDispatchId::sampleFormant), formantValue (-12));
    // A formant of -12 raises the key to 132, past the top of the key range.
    EXPECT_EQ (lookup (120, 100).first, 127); // clamped
}

TEST_F (NotePreparation, ReceiveVelocityOffChoosesZonesAsVelocitySeventyTwo)
{
    rig->set (PartParameterId::receiveVelocity, 0.0f);
    EXPECT_EQ (lookup (60, 10).second, 72);
    rig->set (PartParameterId::velocityLow, 0.5f);
    // The substitute velocity of 72 would pass the lower limit of 64, so a weight of 0 shows that
    // the played velocity of 10 was used.
    EXPECT_EQ (rig->part.prepareTrigger (60, 10, 0, 0), 0); // the weight still uses the velocity table
}

TEST_F (NotePreparation, ZoneVelocityScaleAndOffset)
{
    rig->set (storedIdOf (PartDispatchId::velocityScale), 0.75f); // "Vel Scale" 2
    rig->set (storedIdOf (PartDispatchId::velocityOffset), 0.25f); // "Vel Offs" 0
    // The expected value is (100 - 64) x 2 + 0 = 72; velocity 20 would give -88 and is held at 1.
    EXPECT_EQ (lookup (60, 100).second, 72);
    EXPECT_EQ (lookup (60, 20).second, 1); // clamped
}

TEST_F (DrumListPreparation, DrumListsChooseByFormantInsteadOfNote)
{
    rig->set (storedIdOf (PartDispatchId::sampleFormant), formantValue (3));
    // Below formant 12 the key is 48 plus the formant, whatever note is played: notes 70 and 30
    // both ask for 51.
    EXPECT_EQ (lookup (70, 100).first, 48 + 3);
    EXPECT_EQ (lookup (30, 100).first, 48 + 3);
    rig->set (storedIdOf (PartDispatchId::sampleFormant), formantValue (12));
    // Formant 12 is the exception: the key follows the note again, here 70, where the rule above
    // would give 60.
    EXPECT_EQ (lookup (70, 100).first, 12 + 70 - 12);
    EXPECT_EQ (rig->part.drumFlag(), 1);
}

TEST_F (ControllerVelocityPreparation, ZoneVelocityFollowsController130)
{
    rig->shared.controller130 = 20.5f; // vx = 8 x 20 - 60 = 100
    // The played velocity of 30 plays no part. The results fit 64 + vx: 164 is held at 127, and 12
    // gives 76.
    EXPECT_EQ (lookup (60, 30).second, 127);
    rig->shared.controller130 = 9.5f; // vx = 12
    EXPECT_EQ (lookup (60, 30).second, 76);
}

TEST_F (NotePreparation, ArticulationsThreeAndSevenWaitForDynamics)
{
    rig->set (storedIdOf (PartDispatchId::sampleArticulation), valueFor (toInt (ArticulationMode::model1Loud), 15.9f));
    rig->shared.dynamics = 0.2f;
    // Taken as a baseline, so the check below depends only on what the refused call does.
    const int before = rig->content.lookups;
    EXPECT_FALSE (rig->part.selectSampleZone (60, 100));
    // The refusal comes before the content is asked, so the lookup count must not move.
    EXPECT_EQ (rig->content.lookups, before);
    rig->shared.dynamics = 0.3f;
    EXPECT_TRUE (rig->part.selectSampleZone (60, 100));
}

TEST_F (NotePreparation, VelocityLayerTable)
{
    // The layer depends on the item's name, the dynamics and the velocity. Higher dynamics reach
    // upper layers at lower velocities: for item 0, velocity 100 gives 69 at -0.25 but 116 at
    // 0.375.
    struct Case
    {
        int item;
        float dynamics;
        int velocity, layer;
    };
    // Item 0 is named "Strings" (set A), item 1 "Legato2" (set B, a "2" in its seventh character).
    for (const Case& c : {
             Case { 0, -0.25f, 100, 69 },
             Case { 0, -0.25f, 40, 1 },
             Case { 0, -0.25f, 52, 46 },
             Case { 0, -0.25f, 127, 92 },
             Case { 0, 0.375f, 10, 1 },
             Case { 0, 0.375f, 13, 46 },
             Case { 0, 0.375f, 60, 92 },
             Case { 0, 0.375f, 100, 116 },
             Case { 0, 0.6f, 0, 69 },
             Case { 0, 0.6f, 95, 116 },
             Case { 1, 0.6f, 0, 102 },
             Case { 1, 0.6f, 70, 115 },
             Case { 1, 0.6f, 110, 121 },
             Case { 1, -0.25f, 79, 1 },
             Case { 1, -0.25f, 125, 102 },
         })
    {
        rig->set (PartParameterId::kindItem, valueFor (c.item, 128.9f));
        rig->shared.dynamics = c.dynamics;
        EXPECT_EQ (rig->part.velocityLayer (c.velocity), c.layer)
            << "item " << c.item << " dynamics " << c.dynamics << " velocity " << c.velocity;
    }
}

TEST_F (NotePreparation, LayerArticulationsUseTheLayerAsZoneVelocity)
{
    rig->set (storedIdOf (PartDispatchId::sampleArticulation),
              valueFor (toInt (ArticulationMode::model1Layers), 15.9f)); // the item stays as it was chosen
    rig->shared.dynamics = -0.25f;
    // The same results as item 0 has in the layer table at dynamics -0.25: the layer number
    // replaces the played velocity in the lookup.
    EXPECT_EQ (lookup (60, 100).second, 69);
    EXPECT_EQ (lookup (60, 40).second, 1);
}

TEST (FormantZones, RootPitchComesFromTheKeyRange)
{
    struct Case
    {
        // Ends as fractions of 127, cut to whole keys: 0.5 to 0.6 is 63 to 76, with middle 69. A
        // wide range keeps the reference 12 keys inside its ends: 0.45 gives 57 + 12 = 69, and a
        // top of 63 gives 51.
        float low, high;
        int reference;
    };
    // Narrow ranges take their middle; wide ones 60, moved up by a high low end, then down by a low high end.
    for (const Case& c : { Case { 0.0f, 1.0f, 60 }, Case { 0.5f, 0.6f, 63 + 6 }, Case { 0.45f, 1.0f, 57 + 12 },
                           Case { 0.0f, 0.5f, 63 - 12 } })
    {
        VoiceRig rig (44100.0f);
        ZoneListEntry z = zone (rig.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (1000, 0))), 40,
                                1000);
        z.flags = zoneFlagFormant;
        rig.setZones ({ z });
        rig.set (PartParameterId::keyrangeLow, c.low);
        rig.set (PartParameterId::keyrangeHigh, c.high);
        ASSERT_TRUE (rig.play (60, 100));
        // The logarithm is 0 because both rates are equal, which leaves the distance from key 60
        // to the reference: -9 semitones for reference 69.
        const float expected = std::log (44100.0f / 44100.0f) + static_cast<float> (60 - c.reference) * semitone;
        EXPECT_NEAR (rig.voice.tone.rootPitch, expected, 1e-5f) << c.low << ".." << c.high;
    }
}

TEST (FormantZones, FormantTwelveFollowsTheTranspose)
{
    VoiceRig rig (44100.0f);
    ZoneListEntry z = zone (rig.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (1000, 0))), 40, 1000);
    z.flags = zoneFlagFormant;
    rig.setZones ({ z });
    rig.set (storedIdOf (PartDispatchId::sampleFormant), formantValue (12));
    // Set before play, because the root pitch checked below is worked out when the note starts.
    rig.context.transpose = 3;
    ASSERT_TRUE (rig.play (64, 100));
    // The root pitch loses the key pitch (which holds the transpose twice) and gains the transpose.
    const float keyPitch = static_cast<float> (64 + 3 - 60 + 3) * semitone;
    // With these numbers the key pitch is 10 semitones, so the root pitch is -10 + 3 = -7
    // semitones.
    EXPECT_NEAR (rig.voice.tone.rootPitch, -keyPitch + 3.0f * semitone, 1e-5f);
}
