// Parameters and tempo set on another thread while the audio thread processes: they cross as atomic words and
// are cooked on the audio side at the start of a block.
#include "dsp/effects/delays/MorFX_Delay.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace effect_test;

// A value set between blocks is stored at once and reaches the working values at the next block start.
TEST (EffectThreads, ChangesAreCookedAtTheNextBlock)
{
    MorFX_Delay delay;
    configure (delay, 44100.0f, { { 2, 0.5f } });
    takeChanges (delay);
    const int before = delay.getLeftDelayFrames();
    delay.setParameter (2, 0.25f);
    EXPECT_EQ (delay.getParameter (2), 0.25f);
    EXPECT_EQ (delay.getLeftDelayFrames(), before);
    takeChanges (delay);
    EXPECT_LT (delay.getLeftDelayFrames(), before);

    // A tempo arrives the same way.
    delay.setParameter (1, 1.0f);
    delay.setParameter (2, 1.0f - 10.5f / 20.9f); // a quarter note
    takeChanges (delay);
    EXPECT_EQ (delay.getLeftDelayFrames(), 22050);
    delay.setTempo (60.0f, 60.0f / (60.0f * 44100.0f));
    EXPECT_EQ (delay.getLeftDelayFrames(), 22050);
    takeChanges (delay);
    EXPECT_EQ (delay.getLeftDelayFrames(), 44100);
}

// Every effect the factory builds, processed on one thread while another sets its parameters and tempo: the
// output stays finite (and the run is clean under ThreadSanitizer).
TEST (EffectThreads, SettingWhileProcessing)
{
    for (unsigned int id = 0; id <= 128; ++id)
    {
        std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
        if (effect == nullptr)
            continue;
        configure (*effect, 48000.0f, {});
        std::latch start (2);
        std::atomic<bool> done { false };
        std::thread setter (
            [&]
            {
                start.arrive_and_wait();
                for (int round = 0; ! done.load (std::memory_order_relaxed) || round < 200; ++round)
                {
                    effect->setParameter (round % MorFX::numParameters, (float) (round % 7) / 6.0f);
                    effect->setTempo (60.0f + (float) (round % 100), 0.0f);
                    if (round > 100000)
                        break;
                }
            });
        Frames frames = noise (256 * 200);
        start.arrive_and_wait();
        for (int at = 0; at < 256 * 200; at += 256)
        {
            bool silent = false;
            effect->process (frames.data() + 2 * at, 256, 0.0, &silent);
        }
        done.store (true, std::memory_order_relaxed);
        setter.join();
        EXPECT_TRUE (allFinite (frames)) << id;
    }
}
