// What is special to the hall, plate and room reverbs and to DiVade: decay times that rise with their time
// controls, the pre-delay before the first reflection, the geometry their controls give, the send-effect
// form and their texts.
#include "dsp/effects/reverbs/HallPlateReverb.h"
#include "dsp/effects/reverbs/FourLineFamily.h"
#include "dsp/effects/reverbs/MorFX_Tallverb.h"
#include "tests/dsp/effects/ReverbMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
struct DecayCase
{
    unsigned int id;
    int control; // the parameter that sets the decay
    std::vector<float> values; // rising
    double seconds; // response length
    double longest; // RT60 the top value reaches at least
};
} // namespace

// RT60 from the energy decay of the response to a noise burst rises with each effect's time control.
TEST (ReverbDecay, DecayTimeRisesWithItsControl)
{
    const DecayCase cases[] = {
        { 1, 2, { 0.0f, 0.5f }, 6.0, 1.5 }, // hall: comb gain -0.58 .. -0.78
        { 2, 2, { 0.0f, 0.5f, 0.8f }, 8.0, 2.0 }, // plate: loop gain 0.16 .. 0.64
        { 3, 2, { 0.25f, 0.5f, 0.75f }, 4.0, 0.3 }, // room: cross gain 0.175 .. 0.525
        { 9, 2, { 0.0f, 0.5f, 1.0f }, 6.0, 0.8 }, // DiVade: loop and line all-pass gains
        { 9, 9, { 0.0f, 1.0f }, 6.0, 0.5 }, // DiVade: a larger size, longer lines
    };
    for (const auto& c : cases)
        for (float rate : { 44100.0f, 96000.0f })
        {
            double previous = 0.0;
            for (float value : c.values)
            {
                const double rt60 = rt60Of (c.id, rate, { { c.control, value } }, c.seconds);
                EXPECT_GT (rt60, previous * 1.2)
                    << "id " << c.id << " parameter " << c.control << " at " << value << ", " << rate << " Hz";
                previous = rt60;
            }
            EXPECT_GT (previous, c.longest) << "id " << c.id << " at " << rate;
        }
}

// The hall and the plate: nothing comes out at Mix 1 before the pre-delay has passed, then the reverb does.
TEST (HallPlateReverb, FirstSoundComesAfterThePreDelay)
{
    for (unsigned int id : { 1u, 2u })
        for (float rate : { 44100.0f, 96000.0f })
            for (float preDelay : { 0.25f, 0.5f, 1.0f })
            {
                std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
                configure (*effect, rate, { { 0, 1.0f }, { 3, preDelay } });
                Frames frames = impulse ((int) (0.6f * rate));
                run (*effect, frames);
                const int expected = (int) (0.399f * rate * preDelay * preDelay);
                EXPECT_EQ (firstFrameAbove (frames, 1.0e-6f), expected) << id << " " << preDelay << " at " << rate;
            }
}

TEST (HallPlateReverb, MixCrossfadesDryAndWet)
{
    for (unsigned int id : { 1u, 2u })
    {
        const float rate = 48000.0f;
        std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
        configure (*effect, rate, { { 0, 0.0f } });
        const Frames input = noise ((int) (0.2f * rate));
        Frames frames = input;
        run (*effect, frames);
        EXPECT_EQ (frames, input) << id;

        // At Mix 1 the first frames before the pre-delay are silent although the input is loud.
        std::unique_ptr<MorFX> wet (createMorFX (id, nullptr, 0));
        configure (*wet, rate, { { 0, 1.0f }, { 3, 0.5f } });
        frames = input;
        run (*wet, frames);
        EXPECT_EQ (peak (frames, 0, (int) (0.09f * rate)), 0.0f) << id;
        EXPECT_GT (rms (frames, 0, (int) (0.12f * rate), (int) (0.2f * rate)), 0.01) << id;
    }
}

TEST (HallPlateReverb, LoopGainsAndTexts)
{
    MorFX_HallRev hall;
    MorFX_PlateRev plate;
    for (MorFX* effect : { (MorFX*) &hall, (MorFX*) &plate })
    {
        configure (*effect, 44100.0f, {});
        effect->setParameter (2, 0.0f);
        takeChanges (*effect);
    }
    EXPECT_FLOAT_EQ (hall.getCombGain(), -0.58f);
    EXPECT_FLOAT_EQ (plate.getLoopGain(), 0.16f);
    for (MorFX* effect : { (MorFX*) &hall, (MorFX*) &plate })
    {
        effect->setParameter (2, 1.0f);
        effect->setParameter (3, 1.0f);
        takeChanges (*effect);
    }
    EXPECT_FLOAT_EQ (hall.getCombGain(), -0.98f);
    EXPECT_FLOAT_EQ (plate.getLoopGain(), 0.66f);
    EXPECT_EQ (hall.getPreDelayFrames(), (int) (0.399f * 44100.0f));

    EXPECT_EQ (name (hall, -1), "Hall Reverb");
    EXPECT_EQ (name (plate, -1), "Plate Reverb");
    for (const auto& [index, expected] :
         { std::pair { 2, "Time" }, { 3, "Pre Del" }, { 4, "HF Damp" }, { 5, "Low EQ" }, { 6, "Hi EQ" } })
        EXPECT_EQ (name (plate, index), expected);
    EXPECT_EQ (display (hall, 2, 1.0f), "10.00 s");
    EXPECT_EQ (display (hall, 3, 1.0f), "400 ms");
    EXPECT_EQ (display (plate, 3, 0.5f), "100 ms");
    EXPECT_FLOAT_EQ (plate.parseParameterText (3, "400"), 1.0f);
    EXPECT_FLOAT_EQ (plate.parseParameterText (3, "100"), 0.5f);
    EXPECT_FLOAT_EQ (hall.parseParameterText (3, "-5"), 0.0f);
    EXPECT_FLOAT_EQ (hall.parseParameterText (3, "none"), 0.0f);
    EXPECT_FLOAT_EQ (hall.parseParameterText (2, "0.5"), 0.0f);
}

// The plate's six diffuser sections reach 3.3 times 0.09 s: its diffuser ring holds them all, so that no
// section reads what another one writes, at every rate.
TEST (HallPlateReverb, DiffuserSectionsFitTheirRing)
{
    for (float rate : testRates)
    {
        MorFX_HallRev hall;
        MorFX_PlateRev plate;
        for (HallPlateReverb* effect : { (HallPlateReverb*) &hall, (HallPlateReverb*) &plate })
        {
            configure (*effect, rate, { { 2, 1.0f } });
            takeChanges (*effect);
            EXPECT_LT (effect->getDiffuserSpan(), effect->getDiffuserSize()) << rate;
        }
        EXPECT_GT (plate.getDiffuserSpan(), (int) (0.1f * rate)) << rate;
    }
}

TEST (DiVade, LineGeometryFollowsSizeAndErLength)
{
    MorFX_DiVade reverb;
    configure (reverb, 44100.0f, {});
    const int lengths[] = { 2028, 1581, 1233, 962 };
    const int points[] = { 1926, 1502, 1172, 914 };
    for (int line = 0; line < 4; ++line)
    {
        EXPECT_EQ (reverb.getLineLength (line), lengths[line]) << line;
        EXPECT_EQ (reverb.getAllPassPoint (line), points[line]) << line;
    }
    EXPECT_EQ (reverb.getPreDelayFrames(), (int) (0.75f * 2297.0f));
    reverb.setParameter (MorFX_DiVade::sizeParameter, 1.0f);
    takeChanges (reverb);
    EXPECT_EQ (reverb.getLineLength (0), 6760);
}

// As a send effect DiVade returns only its wet signal: Mix 1 and Mix 0.5 differ only in level.
TEST (DiVade, SendEffectDropsTheDry)
{
    expectSendFormDropsTheDry (9, MorFX_DiVade::sendEffectTag);
}

TEST (DiVade, NamesAndTexts)
{
    MorFX_DiVade reverb;
    const char* names[] = { "Mix",     "",          "Time",      "Pre Delay", "HF Damping", "Low EQ",
                            "High EQ", "ER Length", "Diffusion", "Size",      "",           "" };
    for (int i = 0; i < MorFX::numParameters; ++i)
        EXPECT_EQ (name (reverb, i), names[i]) << i;
    EXPECT_EQ (name (reverb, -1), "DiVade");
    EXPECT_EQ (display (reverb, 2, 0.0f), "0.50 s");
    EXPECT_FLOAT_EQ (reverb.parseParameterText (2, "10"), 1.0f);
}

// A size moved again and again takes effect only once it has rested for 0.2 s of processed audio.
TEST (RoomReverb, SizeWaitsUntilTheControlRests)
{
    const float rate = 48000.0f;
    MorFX_Tallverb room;
    configure (room, rate, { { MorFX_Tallverb::sizeParameter, 0.0f } });
    Frames block = silence (480); // 10 ms
    const auto process = [&]
    {
        bool silent = false;
        room.process (block.data(), 480, 0.0, &silent);
    };
    process();
    EXPECT_FLOAT_EQ (room.getSizeFactor(), 0.1f);
    for (int move = 0; move < 30; ++move) // 0.3 s of moves, 10 ms apart
    {
        room.setParameter (MorFX_Tallverb::sizeParameter, move % 2 == 0 ? 1.0f : 0.5f);
        process();
        EXPECT_FLOAT_EQ (room.getSizeFactor(), 0.1f) << move;
    }
    for (int wait = 1; wait < 20; ++wait) // the rest of 0.2 s, counted from the block of the last move
    {
        process();
        EXPECT_FLOAT_EQ (room.getSizeFactor(), 0.1f) << wait;
    }
    process();
    EXPECT_FLOAT_EQ (room.getSizeFactor(), 0.55f);
}

TEST (RoomReverb, SectionsScaleWithTheRate)
{
    MorFX_Tallverb at48, at96;
    configure (at48, 48000.0f, { { MorFX_Tallverb::sizeParameter, 1.0f } });
    configure (at96, 96000.0f, { { MorFX_Tallverb::sizeParameter, 1.0f } });
    takeChanges (at48);
    takeChanges (at96);
    EXPECT_EQ (at48.getSectionLength (0, 0), 487);
    EXPECT_EQ (at48.getSectionLength (3, 5), 5179);
    for (int chain = 0; chain < 4; ++chain)
        for (int section = 0; section < 6; ++section)
            EXPECT_EQ (at96.getSectionLength (chain, section), 2 * at48.getSectionLength (chain, section));
}

// Shape 0 takes the mid-chain taps alone, Shape 1 the chain ends alone: without recirculation (Time 0) the
// sound of an impulse comes later with the chain ends, on average past the middle of the shortest chain.
TEST (RoomReverb, ShapeMovesTheSoundFromMidChainToChainEnds)
{
    const float rate = 48000.0f;
    const auto energyCentre = [rate] (float shape)
    {
        MorFX_Tallverb room;
        configure (room, rate, { { 0, 1.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 1.0f }, { 7, 1.0f }, { 8, shape } });
        Frames frames = impulse ((int) (0.5f * rate));
        run (room, frames);
        double weighted = 0.0, total = 0.0;
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            const double e = (double) frames[i] * frames[i];
            weighted += e * (double) (i / 2);
            total += e;
        }
        return weighted / total;
    };
    const double mid = energyCentre (0.0f), ends = energyCentre (1.0f);
    EXPECT_LT (mid, 2275.0 * 1.5); // the mid taps of chain 1 lie 2275 frames in
    EXPECT_GT (ends, 9558.0 * 0.5); // its end 9558
    EXPECT_GT (ends, 2.0 * mid);
}

TEST (RoomReverb, NamesAndTexts)
{
    MorFX_Tallverb room;
    EXPECT_EQ (name (room, -1), "Tallverb");
    EXPECT_EQ (name (room, 8), "Shape");
    EXPECT_EQ (display (room, 2, 1.0f), "60.0 s");
    EXPECT_EQ (display (room, 2, 0.0f), "0.3 s");
    EXPECT_EQ (display (room, 3, 1.0f), "250.0 ms");
    EXPECT_EQ (display (room, 5, 0.5f), "1000 Hz");
    EXPECT_EQ (display (room, 6, 0.75f), "-25 %");

    // Each shown text reads back to the value it shows.
    for (int index : { 2, 3, 5, 6 })
        for (float v : { 0.0f, 0.3f, 0.6f, 0.9f, 1.0f })
        {
            const std::string shown = display (room, index, v);
            EXPECT_EQ (display (room, index, room.parseParameterText (index, shown.c_str())), shown) << index << " " << v;
        }
    EXPECT_FLOAT_EQ (room.parseParameterText (2, "60.0 s"), 1.0f);
    EXPECT_NEAR (room.parseParameterText (2, "0.3 s"), 0.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (room.parseParameterText (5, "1000 Hz"), 0.5f);
    EXPECT_FLOAT_EQ (room.parseParameterText (6, "-25 %"), 0.75f);
    EXPECT_FLOAT_EQ (room.parseParameterText (3, "nothing"), 0.0f);
}
