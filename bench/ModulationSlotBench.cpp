// Cost of the modulation slots a voice runs every control tick: sixteen slots over a mix of kinds (plain,
// arithmetic, shapers, ramps, lags, amplitude), and sixteen slots of one kind each, fed a moving source.
//   build/bench/vantor_voice_bench --benchmark_filter=modulationSlots

#include "dsp/common/ModulationSlotKind.h"
#include "dsp/common/MorrowModulationSlot.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace
{
// Times a set of sixteen modulation slots processed in sequence, as mixed kinds or all of one
// kind. One shared runner wires the slots to common source values and four destinations, then
// repeats the whole set while the source moves; each benchmark only supplies the list of kinds.
constexpr int slotsPerVoice = 16;

void runSlots (benchmark::State& state, const std::vector<ModulationSlotKind>& kinds)
{
    float source = 0.25f;
    float second = 0.5f;
    std::array<float, 4> destinations {};
    std::array<MorrowModulationSlot, slotsPerVoice> slots;
    // Slots share destinations in turn, so slots 0, 4, 8 and 12 all write to the first. Kinds
    // repeat when the list is shorter than sixteen; an empty list would divide by zero.
    for (int i = 0; i < slotsPerVoice; ++i)
    {
        auto& slot = slots[static_cast<std::size_t> (i)];
        slot.reset (&destinations[static_cast<std::size_t> (i % 4)]);
        slot.source = &source;
        slot.secondSource = &second;
        slot.kind = toInt (kinds[static_cast<std::size_t> (i) % kinds.size()]);
        slot.amount = 0.01f;
        slot.depth = 0.5f;
    }
    for (auto _ : state)
    {
        // Restarting from 1 keeps results from building up across iterations.
        destinations.fill (1.0f);
        for (auto& slot : slots)
            slot.process();
        // The slots hold a pointer to this variable, so they see the new value without rewiring.
        // It climbs from -0.9 in steps of 0.013 and jumps back once above 0.9, about every 140
        // iterations.
        source = source > 0.9f ? -0.9f : source + 0.013f;
        benchmark::DoNotOptimize (destinations.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * slotsPerVoice);
}

using K = ModulationSlotKind;

void modulationSlotsMixed (benchmark::State& state)
{
    runSlots (state, { K::plain, K::add, K::multiply, K::drive, K::curve, K::sine, K::exponential, K::switchAbove,
                       K::linearRamp, K::exponentialRamp, K::gateEnvelope, K::logarithmicLag, K::linearLag, K::peakHold,
                       K::amplitude, K::amplitudeExpression });
}

void modulationSlotsPlain (benchmark::State& state)
{
    runSlots (state, { K::plain });
}

void modulationSlotsLag (benchmark::State& state)
{
    runSlots (state, { K::logarithmicLag });
}
} // namespace

BENCHMARK (modulationSlotsMixed);
BENCHMARK (modulationSlotsPlain);
BENCHMARK (modulationSlotsLag);
