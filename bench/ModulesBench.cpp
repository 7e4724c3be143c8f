// Cost of every effect module of the catalogue per stereo frame, at its default settings, on a steady
// tone and on the silent tail after it.
//   build/bench/vantor_modules_bench --benchmark_filter='Module/Delay'

#include "catalogue/modules/ModuleCatalogue.h"
#include "catalogue/modules/ModuleInstance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{
void moduleBlock (benchmark::State& state, const EffectModuleDescriptor* descriptor, bool tail)
{
    ModuleInstance instance (*descriptor);
    float block[moduleBlockFloats];
    double position = 0.0;
    const auto fillTone = [&block, &position]
    {
        for (int n = 0; n < moduleBlockFrames; ++n)
        {
            const float x = 0.5f * std::sin (0.0627f * static_cast<float> (position + n));
            block[2 * n] = x;
            block[2 * n + 1] = -x;
        }
    };
    for (int b = 0; b < 400; ++b) // sound first, so that lines and filters hold something
    {
        fillTone();
        instance.driveTempo (position, 22050.0);
        instance.process (block);
        position += moduleBlockFrames;
    }

    for (auto _ : state)
    {
        if (tail)
        {
            for (float& x : block)
                x = 0.0f;
        }
        else
            fillTone();
        instance.driveTempo (position, 22050.0);
        instance.process (block);
        position += moduleBlockFrames;
        benchmark::DoNotOptimize (block);
    }
    state.SetItemsProcessed (state.iterations() * moduleBlockFrames);
    // Seconds per frame, shown with an SI prefix (n for nanoseconds).
    state.counters["time/frame"] = benchmark::Counter (static_cast<double> (state.iterations() * moduleBlockFrames),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const bool registered = []
{
    for (int position = 0; position < moduleCatalogueSize; ++position)
    {
        const EffectModuleDescriptor* d = moduleAt (position);
        if (d == nullptr)
            continue;
        const std::string name = std::string ("Module/") + d->name;
        benchmark::RegisterBenchmark ((name + "/tone").c_str(), moduleBlock, d, false);
        benchmark::RegisterBenchmark ((name + "/tail").c_str(), moduleBlock, d, true);
    }
    return true;
}();
} // namespace
