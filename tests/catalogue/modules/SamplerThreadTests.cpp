// "Velmont" and "Darrowby" list their live heap objects: instances made and ended on many threads at once.
#include "catalogue/modules/ModuleCatalogue.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace
{
// Six threads, three per module, repeatedly start, run and end their own instances, so the only
// things they share are the modules' code and whatever the modules keep globally. A latch releases
// them together to make the starts overlap. Every thread records one output sample, and the main
// thread checks these after joining.
TEST (SamplerEmulations, InstancesStartAndEndOnManyThreadsAtOnce)
{
    const EffectModuleDescriptor* modules[2] = { findModule ("Velmont"), findModule ("Darrowby") };
    ASSERT_NE (modules[0], nullptr);
    ASSERT_NE (modules[1], nullptr);
    constexpr int threadCount = 6;
    std::latch start (threadCount);
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vector never grows meanwhile, so no lock is
    // needed.
    std::vector<float> heard (threadCount, 0.0f);
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back (
            [&, t]
            {
                const EffectModuleDescriptor& d = *modules[t % 2];
                start.arrive_and_wait();
                for (int round = 0; round < 20; ++round)
                {
                    alignas (void*) unsigned char memory[8];
                    d.init (memory);
                    d.init (memory);
                    float block[moduleBlockFloats];
                    for (float& x : block)
                        x = 0.5f;
                    d.process (memory, 0, block, 0);
                    // Later rounds overwrite this, so the check sees the twentieth.
                    heard[static_cast<std::size_t> (t)] = block[moduleBlockFloats - 1];
                    d.destroy (memory);
                    d.destroy (memory);
                }
            });
    for (std::thread& t : threads)
        t.join();
    for (float v : heard)
        EXPECT_GT (v, 0.1f);
}
} // namespace
