// What is special to the two amp simulators: the key-tuned loop, untouched blocks at Mix 0, the mono path,
// the cabinet taps, the fade-in after a rate change, and stability at low rates.
#include "dsp/effects/amps/AmpFamily.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;

// A held key tunes the loop to its period (a very low key to the longest loop) and the amp rings on after its
// input stops; with no key held nothing is fed back.
TEST (AmpSimulator, KeyTunesTheLoop)
{
    const float rate = 44100.0f;
    float key = std::log (220.0f / 16.351599f);
    auto amp = made<MorFX_AmpSim> (rate, { { 0, 1.0f }, { 4, 1.0f } });
    amp->setKeyTrackSource (&key);
    Frames burst = noise (2205, 0.5f);
    run (*amp, burst);
    EXPECT_EQ (amp->getFeedbackDelay(), (int) (rate / 220.0f));
    Frames after = silence ((int) (0.1f * rate));
    run (*amp, after);
    const float ringing = peak (after, (int) (0.05f * rate), (int) (0.1f * rate));
    EXPECT_GT (ringing, 1.0e-4f);

    key = std::log (5.0f / 16.351599f); // far below the loop's reach
    takeChanges (*amp);
    EXPECT_EQ (amp->getFeedbackDelay(), amp->getFeedbackRingFrames());

    float noKey = -10.0f;
    auto quiet = made<MorFX_AmpSim> (rate, { { 0, 1.0f }, { 4, 1.0f } });
    quiet->setKeyTrackSource (&noKey);
    Frames again = noise (2205, 0.5f);
    run (*quiet, again);
    Frames tail = silence ((int) (1.0f * rate));
    run (*quiet, tail);
    EXPECT_LT (peak (tail, (int) (0.9f * rate), (int) rate), ringing);
}

// Mix 0 passes the block untouched even while a key rings; mono mode writes one signal (plus each side's dry
// share) and drives as hard as stereo does on a centred input.
TEST (AmpSimulator, MixZeroAndMonoPath)
{
    const float rate = 48000.0f;
    float key = std::log (110.0f / 16.351599f);
    auto off = made<MorFX_AmpSim> (rate, { { 0, 0.0f }, { 4, 1.0f } });
    off->setKeyTrackSource (&key);
    Frames frames = noise (4800, 0.5f);
    const Frames input = frames;
    run (*off, frames);
    EXPECT_EQ (frames, input);

    auto mono = made<MorFX_AmpSim> (rate, { { 0, 1.0f }, { 6, 0.0f } });
    auto stereo = made<MorFX_AmpSim> (rate, { { 0, 1.0f }, { 6, 1.0f } });
    Frames a = sine ((int) rate, 220.0, rate, 0.3f), b = a;
    run (*mono, a);
    run (*stereo, b);
    EXPECT_LE (largestDifference (a, b, 0, (int) rate), 1.0e-5f);
    auto bass1 = made<MorFX_AmpSim> (rate, { { 2, 5.0f / 7.9f + 0.01f } });
    EXPECT_EQ (bass1->getCombDelay (0), 0);
    EXPECT_EQ (display (*bass1, 2, 5.0f / 7.9f + 0.01f), "Bass1");
    EXPECT_EQ (display (*bass1, 5, 0.0f), "Inv 100 %");
}

// After a rate change the amp-cab fades from its dry left input to fully wet over a quarter of a second.
TEST (AmpCab, FadesInAfterARateChange)
{
    const float rate = 48000.0f;
    auto amp = made<MorFX_T4AmpSim> (rate, {});
    Frames frames = sine ((int) (0.5f * rate), 220.0, rate, 0.3f);
    for (std::size_t i = 1; i < frames.size(); i += 2)
        frames[i] = 0.0f;
    const Frames input = frames;
    run (*amp, frames, 64);
    for (int i = 1; i < 64; ++i) // the first frames are nearly the dry left input, on both sides
    {
        EXPECT_NEAR (frames[2 * (std::size_t) i], input[2 * (std::size_t) i], 0.02f) << i;
        EXPECT_EQ (frames[2 * (std::size_t) i + 1], frames[2 * (std::size_t) i]);
    }
    EXPECT_EQ (amp->getFade(), 1.0f);
}

TEST (AmpCab, CabinetsAndSteps)
{
    auto di = made<MorFX_T4AmpSim> (44100.0f, { { 10, 0.0f } });
    EXPECT_EQ (di->getTap (0), 1);
    EXPECT_EQ (di->getTap (1), 1);
    EXPECT_EQ (display (*di, 10, 0.0f), "D.I.");
    EXPECT_EQ (display (*di, 10, 0.25f), "1x8\"");
    EXPECT_EQ (display (*di, 10, 1.0f), "Radio");
    EXPECT_EQ (di->getNumSteps (10), 11);
    EXPECT_EQ (di->getNumSteps (11), 2);
    EXPECT_EQ (di->getNumSteps (3), 127);
    EXPECT_TRUE (di->isSwitch (1));
    auto soft = made<MorFX_T4AmpSim> (44100.0f, { { 1, 0.0f } });
    EXPECT_FLOAT_EQ (soft->getLevelCompensation(), 256.0f);
}

// At the lowest rates every filter of both amps stays stable under a loud input, at every model and cabinet.
TEST (Amps, StableAtLowRates)
{
    for (float rate : { 8000.0f, 22050.0f })
        for (float model : { 0.0f, 0.5f, 1.0f })
        {
            for (unsigned int id : { 103u, 107u })
            {
                auto amp = makeConfigured (
                    { id, "", { { 0, 1.0f }, { 2, model }, { 3, 1.0f }, { 10, model }, { 5, 1.0f }, { 8, 1.0f } }, 0.1 },
                    rate);
                Frames frames = noise ((int) rate, 1.0f);
                run (*amp, frames);
                ASSERT_TRUE (allFinite (frames)) << id << " at " << rate;
                EXPECT_LT (peak (frames, (int) (0.5f * rate), (int) rate), 8.0f)
                    << id << " at " << rate << " model " << model;
            }
        }
}
