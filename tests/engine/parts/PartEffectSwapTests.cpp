/*
 * Checks that a part can change its insert effect while an audio thread is using the old one.
 * Selecting an effect makes and configures the new object, publishes its pointer and hands the old
 * object to the engine's retired list. That list frees an object only once the audio block that
 * may still hold it has ended, and dispose returns how many are left waiting. Latches put the
 * threads into a fixed order where a test needs one exact interleaving; one test lets them run
 * freely instead.
 */
#include "tests/engine/parts/PartTestSupport.h"
#include "engine/PartDispatchId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace
{
using namespace parts_test;

// The added half aims at the middle of the effect's step, so float rounding cannot tip it into a
// neighbour: 17 gives 17.5 / 128.9, which scales back to 17.5 and truncates to 17.
float effectValue (int effectId)
{
    return (static_cast<float> (effectId) + 0.5f) / 128.9f;
}

struct SwapFixture : ::testing::Test
{
    MorrowSharedState shared;
    TestEngine engine;
    EffectPartMask mask; // outlives the part, which still publishes its bits as it goes
    MorrowElement part { nullptr, &engine, &shared, 1 };

    // Rate, tempo and the twelve parameter values are set before an effect is selected, so a new
    // effect can only get them from the part and the shared state. The parameter values differ
    // from each other, which would expose a mixed-up index.
    SwapFixture()
    {
        part.setEffectFactory (&recordingEffectFactory);
        part.setSampleRate (48000.0f);
        shared.bpm = 90.0f;
        shared.beatsPerSample = 90.0f / 60.0f / 48000.0f;
        for (int i = 0; i < 12; ++i)
            part.setParameter (storedIdOf (PartDispatchId::effectParameterFirst) + i, 0.05f * static_cast<float> (i));
    }

    // One audio block as the mix runs it: the effect pointer is read and used inside the block.
    template <typename Use>
    void audioBlock (Use&& use)
    {
        // The pointer must be read after beginBlock and not used after endBlock, because the
        // retired list relies on these marks to know when an old effect can go.
        engine.clock.beginBlock();
        use (static_cast<RecordingEffect*> (part.insertEffect()));
        engine.clock.endBlock();
    }
};

struct Configuration
{
    // Stays -1 if the second block finds no effect, so the id check then fails clearly.
    int id = -1;
    float rate = 0, bpm = 0, beatsPerSample = 0;
    const float* keySource = nullptr;
    float parameters[12] = {};
};

Configuration configurationOf (const RecordingEffect& fx)
{
    Configuration c { fx.id, fx.rate(), fx.bpm, fx.beatsPerSample, fx.keySource, {} };
    for (int i = 0; i < 12; ++i)
        c.parameters[i] = fx.getParameter (i);
    return c;
}

TEST_F (SwapFixture, PublishesAFullyConfiguredEffectAndFreesTheOldOneAfterTheAudioBlock)
{
    part.setParameter (PartParameterId::kindItem, effectValue (17));
    const int destroyed17 = destroyedEffects[17].load();

    std::latch insideBlock { 1 }, swapped { 1 }, nextBlockDone { 1 };
    Configuration seen;
    bool oldEffectAliveAtEndOfBlock = false;
    std::thread audio (
        [&]
        {
            audioBlock (
                [&] (RecordingEffect* fx)
                {
                    // Counted down only after the block has read its pointer, so the swap is
                    // certain to happen while effect 17 is in use.
                    insideBlock.count_down();
                    swapped.wait();
                    float frames[8] = {};
                    bool silent = false;
                    fx->process (frames, 4, 0.0, &silent);
                    oldEffectAliveAtEndOfBlock = fx->alive.load();
                });
            audioBlock (
                [&] (RecordingEffect* fx)
                {
                    if (fx != nullptr)
                        seen = configurationOf (*fx);
                });
            nextBlockDone.count_down();
        });

    insideBlock.wait();
    part.setParameter (PartParameterId::kindItem, effectValue (18));
    // The result of 1 is the old effect still waiting. Its destroy count is compared with an
    // earlier reading because the counters are shared by all tests.
    EXPECT_EQ (engine.retired.dispose(), 1); // the audio thread is still inside effect 17
    EXPECT_EQ (destroyedEffects[17].load(), destroyed17);
    swapped.count_down();
    nextBlockDone.wait();
    // Joining also makes the plain variables written by the audio thread readable here without
    // atomics.
    audio.join();

    EXPECT_TRUE (oldEffectAliveAtEndOfBlock);
    EXPECT_EQ (engine.retired.dispose(), 0);
    EXPECT_EQ (destroyedEffects[17].load(), destroyed17 + 1);

    EXPECT_EQ (seen.id, 18);
    EXPECT_FLOAT_EQ (seen.rate, 48000.0f);
    EXPECT_FLOAT_EQ (seen.bpm, 90.0f);
    EXPECT_FLOAT_EQ (seen.beatsPerSample, 90.0f / 60.0f / 48000.0f);
    EXPECT_EQ (seen.keySource, &shared.keyPitch);
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ (seen.parameters[i], 0.05f * static_cast<float> (i)) << i;
}

MorFX* noEffectFactory (unsigned int, char*, std::size_t, int)
{
    return nullptr;
}

TEST_F (SwapFixture, TheWalkMaskKnowsWhetherThePartHoldsAnEffect)
{
    part.attachEffectMask (&mask, 7);
    EXPECT_FALSE (PartBitWord::holds (mask.holdsEffect.load(), 7));
    part.setParameter (PartParameterId::kindItem, effectValue (17));
    ASSERT_NE (part.insertEffect(), nullptr);
    // Compares the whole word, so a bit set for another part would fail too.
    EXPECT_EQ (mask.holdsEffect.load(), std::uint64_t { 1 } << 7);
    part.setEffectFactory (&noEffectFactory); // an effect that cannot be made leaves none
    part.setParameter (PartParameterId::kindItem, effectValue (18));
    ASSERT_EQ (part.insertEffect(), nullptr);
    EXPECT_EQ (mask.holdsEffect.load(), 0u);
}

TEST_F (SwapFixture, WithoutAudioTheOldEffectGoesAtTheNextTick)
{
    part.setParameter (PartParameterId::kindItem, effectValue (20));
    const int destroyed20 = destroyedEffects[20].load();
    part.setParameter (PartParameterId::kindItem, effectValue (21));
    EXPECT_EQ (destroyedEffects[20].load(), destroyed20); // never deleted inside the change itself
    EXPECT_EQ (engine.retired.dispose(), 0);
    EXPECT_EQ (destroyedEffects[20].load(), destroyed20 + 1);
}

TEST_F (SwapFixture, SettingTheSameEffectAgainChangesNothing)
{
    part.setParameter (PartParameterId::kindItem, effectValue (22));
    MorFX* first = part.insertEffect();
    part.setParameter (PartParameterId::kindItem, effectValue (22));
    EXPECT_EQ (part.insertEffect(), first);
    EXPECT_EQ (engine.retired.dispose(), 0);
}

TEST_F (SwapFixture, KeyTrackingGateWithholdsTheKeyPitch)
{
    shared.keyTrackingGate = 1.0f;
    part.setParameter (PartParameterId::kindItem, effectValue (23));
    EXPECT_EQ (static_cast<RecordingEffect*> (part.insertEffect())->keySource, nullptr);
}

// Unlike the values stored by the fixture, this one is written while the effect is already in
// place and must be passed on at once.
TEST_F (SwapFixture, EffectParametersReachTheEffect)
{
    part.setParameter (PartParameterId::kindItem, effectValue (24));
    part.setParameter (storedIdOf (PartDispatchId::effectParameterFirst) + 5, 0.9f); // effect parameter 5
    EXPECT_FLOAT_EQ (part.insertEffect()->getParameter (5), 0.9f);
}

TEST_F (SwapFixture, RepeatedSwapsWhileAudioRuns)
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::latch audioStarted { 1 };
    std::thread audio (
        [&]
        {
            bool first = true;
            while (! stop.load())
            {
                audioBlock (
                    [&] (RecordingEffect* fx)
                    {
                        if (fx == nullptr)
                            return;
                        float frames[16] = {};
                        bool silent = false;
                        fx->process (frames, 8, 0.0, &silent);
                        EXPECT_TRUE (fx->alive.load());
                        EXPECT_FLOAT_EQ (fx->rate(), 48000.0f);
                    });
                blocks.fetch_add (1);
                // A latch must not be counted below zero, so only the first block signals.
                if (std::exchange (first, false))
                    audioStarted.count_down();
            }
        });
    audioStarted.wait();
    // The id changes on each pass, since selecting the same effect again swaps nothing. Disposing
    // inside the loop lets freeing race with the running blocks.
    for (int i = 0; i < 300; ++i)
    {
        part.setParameter (PartParameterId::kindItem, effectValue (30 + i % 10));
        engine.retired.dispose();
    }
    stop = true;
    audio.join();
    EXPECT_EQ (engine.retired.dispose(), 0);
    EXPECT_GT (blocks.load(), 0);
}
} // namespace

namespace
{
using namespace parts_test;

// An effect factory that holds the creation of one effect id until the test lets it go.
std::latch* creationStarted = nullptr;
std::latch* creationMayFinish = nullptr;
constexpr unsigned int heldEffectId = 40;

// Only a call without a name buffer creates an effect; a request for the name passes one and must
// not block here.
MorFX* holdingEffectFactory (unsigned int id, char* nameOut, std::size_t capacity, int tag)
{
    if (id == heldEffectId && nameOut == nullptr)
    {
        creationStarted->count_down();
        creationMayFinish->wait();
    }
    return recordingEffectFactory (id, nameOut, capacity, tag);
}

// Effect 41 is published while the other thread is still creating 40, so 40's publication finds a
// newer effect than the one it started from. Both scopes close before the final check, so 41 must
// have been destroyed exactly once: no rise would mean a leak, a rise of two a double delete.
TEST (PartEffectSwapRace, AnEffectPublishedByAnotherThreadMeanwhileIsRetiredNotLost)
{
    const int before41 = destroyedEffects[41].load();
    std::latch started { 1 }, mayFinish { 1 };
    creationStarted = &started;
    creationMayFinish = &mayFinish;
    {
        MorrowSharedState shared;
        TestEngine engine;
        {
            MorrowElement part { nullptr, &engine, &shared, 1 };
            part.setEffectFactory (&holdingEffectFactory);

            // One thread selects effect 40 and is held while creating it; meanwhile another thread
            // selects effect 41, which is created and published at once.
            std::thread other ([&] { part.setParameter (PartParameterId::kindItem, (40.5f) / 128.9f); });
            started.wait();
            part.setParameter (PartParameterId::kindItem, (41.5f) / 128.9f);
            mayFinish.count_down();
            other.join();
            ASSERT_NE (part.insertEffect(), nullptr);
        }
        EXPECT_EQ (engine.retired.dispose(), 0);
    }
    EXPECT_EQ (destroyedEffects[41].load(), before41 + 1);
}
} // namespace
